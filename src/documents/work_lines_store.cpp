/*
 * Reads and writes WorkLine records in the table risto_docrighe of the temporary database passed
 * as `temp`, through the Database wrapper. values() and lineOf() convert between a WorkLine and
 * the column order fixed by kColumns. Every SELECT puts `id` before those columns, so lineOf reads
 * each field one index later than values() writes it. replace and replaceCategorySums each wrap
 * their delete and inserts in one Transaction committed at the end. The category sums go to a
 * second table, tabfat02_ragg, with their own column list.
 */
#include "documents/work_lines_store.h"

#include "frame/database.h"

#include <QSqlRecord>

namespace velmora::worklines {

using documents::WorkLine;

namespace {

// This order is shared by values(), lineOf(), the INSERT placeholders and the UPDATE's SET list,
// so adding a column means changing all four.
const QString kColumns = QStringLiteral(
    "idtesta, codart, desart, quantita, prezzoun, totale, flgmezzaporzione, macrocateg, codiva, "
    "unmis, note");

// The id is left out: an insert lets the database assign it, and update appends it for the WHERE
// clause. Decimals are written through toVariant().
QVariantList values(const WorkLine& l) {
    return {l.idtesta,
            l.codart,
            l.desart,
            l.quantita.toVariant(),
            l.prezzoUn.toVariant(),
            l.totale.toVariant(),
            l.mezzaPorzione,
            l.macrocateg,
            l.codiva,
            l.unmis,
            l.note};
}

// Index 0 is the id that every SELECT here puts first; the other fields follow kColumns shifted by
// one.
WorkLine lineOf(const QSqlRecord& row) {
    WorkLine l;
    l.id = row.value(0).toInt();
    l.idtesta = row.value(1).toInt();
    l.codart = row.value(2).toString();
    l.desart = row.value(3).toString();
    l.quantita = Decimal::fromVariant(row.value(4));
    l.prezzoUn = Decimal::fromVariant(row.value(5));
    l.totale = Decimal::fromVariant(row.value(6));
    l.mezzaPorzione = row.value(7).toBool();
    l.macrocateg = row.value(8).toString();
    l.codiva = row.value(9).toString();
    l.unmis = row.value(10).toString();
    l.note = row.value(11).toString();
    return l;
}

// The eleven placeholders match the eleven columns; RETURNING gives back the id the database
// assigned.
int insert(Database& temp, const WorkLine& line) {
    return temp
        .insertReturning(QStringLiteral("INSERT INTO risto_docrighe (") + kColumns +
                             QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?) RETURNING id"),
                         values(line))
        .toInt();
}

} // namespace

void clear(Database& temp) {
    temp.execute(QStringLiteral("DELETE FROM risto_docrighe"));
}

// Each line is copied in the loop, so the copy gets its new id while the caller's list keeps the
// old ones. The clear and every insert are committed together at the end.
QList<WorkLine> replace(Database& temp, const QList<WorkLine>& lines) {
    Transaction tx(temp);
    clear(temp);
    QList<WorkLine> written;
    written.reserve(lines.size());
    for (WorkLine line : lines) {
        line.id = insert(temp, line);
        written.append(line);
    }
    tx.commit();
    return written;
}

// Sorting by id gives the order in which the lines were inserted.
QList<WorkLine> all(Database& temp) {
    QList<WorkLine> out;
    for (const QSqlRecord& row :
         temp.selectRows(QStringLiteral("SELECT id, ") + kColumns +
                         QStringLiteral(" FROM risto_docrighe ORDER BY id"))) {
        out.append(lineOf(row));
    }
    return out;
}

// Any id already on the line is ignored; the database assigns a new one.
int add(Database& temp, const WorkLine& line) {
    return insert(temp, line);
}

// The matched row count decides the result: 0 when no line has that id.
bool update(Database& temp, const WorkLine& line) {
    return temp.execute(QStringLiteral("UPDATE risto_docrighe SET idtesta = ?, codart = ?, "
                                       "desart = ?, quantita = ?, prezzoun = ?, totale = ?, "
                                       "flgmezzaporzione = ?, macrocateg = ?, codiva = ?, "
                                       "unmis = ?, note = ? WHERE id = ?"),
                        values(line) + QVariantList{line.id}) > 0;
}

// Returns false when no row with that id was deleted.
bool remove(Database& temp, int id) {
    return temp.execute(QStringLiteral("DELETE FROM risto_docrighe WHERE id = ?"), {id}) > 0;
}

std::optional<WorkLine> line(Database& temp, int id) {
    const auto row = temp.selectRow(QStringLiteral("SELECT id, ") + kColumns +
                                        QStringLiteral(" FROM risto_docrighe WHERE id = ?"),
                                    {id});
    // Empty when no row has the id.
    return row ? std::optional<WorkLine>(lineOf(*row)) : std::nullopt;
}

// Only eight fields are kept: id, idtesta, unmis and note are not copied. The placeholder list
// here puts prezzoun before quantita, following this statement's own column list.
void replaceCategorySums(Database& temp, const QList<WorkLine>& sums) {
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM tabfat02_ragg"));
    for (const WorkLine& s : sums) {
        temp.execute(QStringLiteral("INSERT INTO tabfat02_ragg (codart, desart, prezzoun, "
                                    "quantita, totale, flgmezzaporzione, macrocateg, codiva) "
                                    "VALUES (?,?,?,?,?,?,?,?)"),
                     {s.codart, s.desart, s.prezzoUn.toVariant(), s.quantita.toVariant(),
                      s.totale.toVariant(), s.mezzaPorzione, s.macrocateg, s.codiva});
    }
    tx.commit();
}

} // namespace velmora::worklines
