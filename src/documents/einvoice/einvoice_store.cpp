/*
 * Reads and records the data behind electronic invoices. Fiscal settings fall back, key by key, to
 * the business data printed on documents. A posted document is rebuilt from its header row, its
 * saved lines, the VAT rates of every code involved and, for a deferred invoice, the service notes
 * its lines list. Written files are looked up and recorded per reference. File progressives come
 * from a per-sender counter row, and lockProgressives must run in the same transaction before
 * takeProgressive. The courtesy copy is written into the temporary database's work tables.
 */
#include "documents/einvoice/einvoice_store.h"

#include "documents/document_sources_store.h"
#include "frame/database.h"
#include "frame/document_types_store.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace velmora::einvoice {

namespace {

// Every text read from a row is trimmed, so padded columns compare and test as empty correctly.
QString text(const QSqlRecord& row, int column) {
    return row.value(column).toString().trimmed();
}

Decimal amount(const QSqlRecord& row, int column) {
    return Decimal::fromVariant(row.value(column));
}

// "53100 SIENA (SI)": the town line printed on the documents.
struct TownLine {
    QString postcode;
    QString town;
    QString province;
};
// "53100 SIENA (SI)" gives postcode 53100, town SIENA and province SI. A line without the
// province, "53100 SIENA", gives an empty province, and "(si)" is upper-cased. A line not starting
// with five digits gives all three empty.
TownLine townLine(const QString& line) {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\d{5})\\s+(.*?)\\s*(?:\\((\\w{2})\\))?\\s*$"));
    const auto m = shape.match(line);
    if (!m.hasMatch()) {
        return {};
    }
    return {m.captured(1), m.captured(2), m.captured(3).toUpper()};
}

} // namespace

QStringList fiscalKeys() {
    return {QStringLiteral("FATTPA_PARTITAIVA"),     QStringLiteral("FATTPA_CODICEFISCALE"),
            QStringLiteral("FATTPA_DENOMINAZIONE"),  QStringLiteral("FATTPA_REGIME"),
            QStringLiteral("FATTPA_INDIRIZZO"),      QStringLiteral("FATTPA_CAP"),
            QStringLiteral("FATTPA_COMUNE"),         QStringLiteral("FATTPA_PROVINCIA"),
            QStringLiteral("FATTPA_IDTRASMITTENTE"), QStringLiteral("FATTPA_CARTELLA")};
}

// Only the DITTA_ keys, the fixed RF01 regime and the parsed town line stand in.
// FATTPA_IDTRASMITTENTE, FATTPA_CARTELLA and unknown keys fall through to an empty value.
QString businessDefault(Database& db, Dialogs& dialogs, const QString& fiscalKey) {
    SettingsStore settings(db, dialogs);
    const auto business = [&](const char* key) {
        return settings.read(QLatin1String(key)).trimmed();
    };
    if (fiscalKey == QLatin1String("FATTPA_PARTITAIVA")) {
        return business("DITTA_PIVA");
    }
    if (fiscalKey == QLatin1String("FATTPA_CODICEFISCALE")) {
        return business("DITTA_CODFISC");
    }
    if (fiscalKey == QLatin1String("FATTPA_DENOMINAZIONE")) {
        return business("DITTA_RAGSOC");
    }
    if (fiscalKey == QLatin1String("FATTPA_INDIRIZZO")) {
        return business("DITTA_INDIRIZZO");
    }
    if (fiscalKey == QLatin1String("FATTPA_REGIME")) {
        return QStringLiteral("RF01");
    }
    // The town line is parsed only after the keys that do not need it have returned.
    const TownLine town = townLine(business("DITTA_CITTA"));
    if (fiscalKey == QLatin1String("FATTPA_CAP")) {
        return town.postcode;
    }
    if (fiscalKey == QLatin1String("FATTPA_COMUNE")) {
        return town.town;
    }
    if (fiscalKey == QLatin1String("FATTPA_PROVINCIA")) {
        return town.province;
    }
    return {};
}

FiscalSettings fiscalSettings(Database& db, Dialogs& dialogs) {
    SettingsStore settings(db, dialogs);
    // A stored value, once trimmed, always wins. Only a blank setting asks for the business
    // default.
    const auto value = [&](const char* key) {
        const QString k = QLatin1String(key);
        const QString stored = settings.read(k).trimmed();
        return stored.isEmpty() ? businessDefault(db, dialogs, k) : stored;
    };
    FiscalSettings f;
    f.sender.vatNumber = value("FATTPA_PARTITAIVA");
    f.sender.taxCode = value("FATTPA_CODICEFISCALE");
    f.sender.name = value("FATTPA_DENOMINAZIONE");
    f.sender.regime = value("FATTPA_REGIME");
    f.sender.address.street = value("FATTPA_INDIRIZZO");
    f.sender.address.postcode = value("FATTPA_CAP");
    f.sender.address.town = value("FATTPA_COMUNE");
    f.sender.address.province = value("FATTPA_PROVINCIA");
    f.sender.transmitterId = value("FATTPA_IDTRASMITTENTE");
    f.folder = value("FATTPA_CARTELLA");
    return f;
}

namespace {

// The row has 18 fixed columns, indices 0 to 17, then four per VAT slot. When no row matches, d is
// left untouched, and its empty reference tells postedDocument the document is missing.
void readHeader(Database& db, PostedDocument& d, const QString& reference) {
    QString slotColumns;
    for (int slot = 1; slot <= documents::kVatSlots; ++slot) {
        slotColumns += QStringLiteral(", d.codiva%1, d.imponibileiva%1, d.aliquotaiva%1, "
                                      "d.impostaiva%1")
                           .arg(slot);
    }
    const auto head = db.selectRow(
        QStringLiteral("SELECT d.tipdoc, d.numdoc, d.datdoc, d.codcf, d.ragsoc, d.indir, d.cap, "
                       "d.local, d.prov, d.partitaiva, d.codfisc, d.speseTrasporto, d.colli, "
                       "d.tot004, d.totaledoc, p.fatturapamodalita, c.codicedestinatario, "
                       "c.pec") +
            slotColumns +
            QStringLiteral(" FROM tabfat01 d LEFT JOIN pagamenti p ON p.codice = d.codpag "
                           "LEFT JOIN piacon c ON c.rifconto = d.codcf WHERE d.rifdoc = ?"),
        {reference});
    if (!head) {
        return;
    }
    const QSqlRecord& h = *head;
    d.reference = reference;
    d.type = text(h, 0);
    d.number = h.value(1).toInt();
    d.date = SqlDialect::toDate(h.value(2));
    d.customerCode = text(h, 3);
    fatturapa::Customer& c = d.customer;
    c.name = text(h, 4);
    c.address.street = text(h, 5);
    c.address.postcode = text(h, 6);
    c.address.town = text(h, 7);
    c.address.province = text(h, 8).toUpper();
    c.vatNumber = text(h, 9);
    c.taxCode = text(h, 10).toUpper();
    d.covers = amount(h, 11);
    d.colli = h.value(12).toInt();
    d.discount = amount(h, 13);
    d.total = amount(h, 14);
    d.paymentMethod = text(h, 15).left(4).toUpper();
    c.deliveryCode = text(h, 16).toUpper();
    c.pec = text(h, 17);
    for (int slot = 0; slot < documents::kVatSlots; ++slot) {
        // For the second slot, slot 1, the code is at 22 and taxable, rate and VAT are at 23 to
        // 25.
        const int at = 18 + slot * 4;
        const QString code = text(h, at);
        // Slots with a blank code are skipped, so the breakdown keeps slot order but has no gaps.
        if (!code.isEmpty()) {
            d.breakdown.append({code, amount(h, at + 1), amount(h, at + 2), amount(h, at + 3)});
        }
    }
}

// A deferred invoice lists its service notes as heading lines ("*** PRESTAZIONE
// RIST. del 01/12/2026"): each heading is the next note of its type and day.
void readGathered(Database& db, PostedDocument& d) {
    // The heading prefix is "*** " plus the type's description (or its code when the type is not
    // found) plus " del ". The day is read from the line's last ten characters.
    const auto describe = [&db](const char* type) {
        const auto t = documents::documentType(db, QLatin1String(type));
        return QStringLiteral("*** ") + (t ? t->description : QString::fromLatin1(type)) +
               QStringLiteral(" del ");
    };
    const QString restaurant = describe("O1");
    const QString hotel = describe("O2");
    QList<QPair<QString, QDate>> headings;
    for (const documents::WorkLine& line : d.lines) {
        const QString type = line.desart.startsWith(restaurant) ? QStringLiteral("O1")
                             : line.desart.startsWith(hotel)    ? QStringLiteral("O2")
                                                                : QString();
        const QDate day = QDate::fromString(line.desart.right(10), QStringLiteral("dd/MM/yyyy"));
        if (!type.isEmpty() && day.isValid()) {
            headings.append({type, day});
        }
    }
    // A deferred invoice with no recognised headings needs no query.
    if (headings.isEmpty()) {
        return;
    }
    QDate first = headings.first().second;
    QDate last = first;
    for (const auto& [type, day] : headings) {
        first = std::min(first, day);
        last = std::max(last, day);
    }
    // One query covers the whole span of heading days for this customer. Ordering by number makes
    // each heading take the lowest unused note of its type and day.
    QList<QSqlRecord> notes = db.selectRows(
        QStringLiteral("SELECT tipdoc, numdoc, datdoc FROM tabfat01 WHERE tipdoc IN ('O1', 'O2') "
                       "AND codcf = ? AND datdoc BETWEEN ? AND ? ORDER BY tipdoc, numdoc"),
        {d.customerCode, db.dialect().date(first), db.dialect().date(last)});
    for (const auto& [type, day] : headings) {
        for (qsizetype i = 0; i < notes.size(); ++i) {
            if (text(notes[i], 0) == type && SqlDialect::toDate(notes[i].value(2)) == day) {
                d.gathered.append(
                    {QString::number(notes[i].value(1).toInt()) + QLatin1Char('/') + type, day});
                // Removing the matched note lets a second heading of the same type and day take
                // the next note. A heading with no note left adds nothing. A match reads as
                // "12/O1".
                notes.removeAt(i);
                break;
            }
        }
    }
}

} // namespace

std::optional<PostedDocument> postedDocument(Database& db, Dialogs& dialogs,
                                             const QString& reference) {
    PostedDocument d;
    readHeader(db, d, reference);
    if (d.reference.isEmpty()) {
        return std::nullopt;
    }
    // The fixed-menu code setting is passed through to the saved-lines reader.
    const QString fixedMenu =
        SettingsStore(db, dialogs).read(QStringLiteral("RISTO_CODMENUFISSO")).trimmed();
    const auto saved = documents::savedDocument(db, reference, fixedMenu);
    if (saved) {
        d.lines = saved->lines;
    }
    // Rates are needed for codes in the lines and in the posted slots; a code is added only once.
    QStringList codes = documents::vatCodesOf(d.lines);
    for (const PostedSlot& slot : d.breakdown) {
        if (!codes.contains(slot.code)) {
            codes.append(slot.code);
        }
    }
    d.rates = documents::vatRates(db, codes);
    if (d.type == QLatin1String("FD")) {
        readGathered(db, d);
    }
    return d;
}

std::optional<WrittenFile> writtenFile(Database& db, const QString& reference) {
    const auto row = db.selectRow(QStringLiteral("SELECT rifdoc, progressivo, nomefile, scritto, "
                                                 "impronta FROM fatturapa_file WHERE rifdoc = ?"),
                                  {reference});
    if (!row) {
        return std::nullopt;
    }
    return WrittenFile{text(*row, 0), text(*row, 1), text(*row, 2), row->value(3).toDateTime(),
                       text(*row, 4)};
}

// An empty list returns before the query, since "IN ()" is not valid SQL. The result is a set, so
// repeated references count once.
QSet<QString> writtenReferences(Database& db, const QStringList& references) {
    QSet<QString> out;
    if (references.isEmpty()) {
        return out;
    }
    QVariantList params;
    for (const QString& r : references) {
        params.append(r);
    }
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT rifdoc FROM fatturapa_file WHERE rifdoc IN (") +
                           SqlDialect::placeholders(references.size()) + QLatin1Char(')'),
                       params)) {
        out.insert(text(row, 0));
    }
    return out;
}

// Throws when no transaction is open, because the row lock would end with the statement.
void lockProgressives(Database& db, const QString& sender) {
    if (!db.inTransaction()) {
        throw DbError(DbError::kGeneric, QStringLiteral("Fattura elettronica"),
                      QStringLiteral("Il progressivo del file va preso dentro la transazione "
                                     "che lo registra."));
    }
    // The first use of a sender creates its counter at 0. A row that already exists is left as it
    // is.
    db.execute(QStringLiteral("INSERT INTO fatturapa_numeratore (trasmittente, ultimo) VALUES "
                              "(?, 0) ON CONFLICT DO NOTHING"),
               {sender});
    // Writing the row locks it until the transaction ends.
    db.execute(QStringLiteral("UPDATE fatturapa_numeratore SET ultimo = ultimo WHERE "
                              "trasmittente = ?"),
               {sender});
}

// The caller must already hold the row through lockProgressives, so no other transaction reads the
// same last value between this read and the write. For example, last value 41 gives 42 and stores
// 42.
int takeProgressive(Database& db, const QString& sender) {
    const int next = db.selectValue(QStringLiteral("SELECT ultimo FROM fatturapa_numeratore "
                                                   "WHERE trasmittente = ?"),
                                    {sender})
                         .toInt() +
                     1;
    db.execute(QStringLiteral("UPDATE fatturapa_numeratore SET ultimo = ? WHERE trasmittente = ?"),
               {next, sender});
    return next;
}

// The update matches both reference and progressive, and execute's affected-row count tells
// whether it found the row. On a match only the time and hash change; otherwise a new row is
// inserted with the file name.
void recordFile(Database& db, const WrittenFile& file) {
    const QString at = file.writtenAt.toString(Qt::ISODate);
    if (db.execute(QStringLiteral("UPDATE fatturapa_file SET scritto = ?, impronta = ? WHERE "
                                  "rifdoc = ? AND progressivo = ?"),
                   {at, file.hash, file.reference, file.progressive}) > 0) {
        return;
    }
    db.execute(QStringLiteral("INSERT INTO fatturapa_file (rifdoc, progressivo, nomefile, scritto, "
                              "impronta) VALUES (?, ?, ?, ?, ?)"),
               {file.reference, file.progressive, file.fileName, at, file.hash});
}

void writeCourtesyCopy(Database& temp, const CourtesyCopy& copy) {
    // Builds "53100 SIENA (SI)" and leaves out the brackets when there is no province. The trim
    // removes the leading space left by an empty postcode.
    const auto townOf = [](const fatturapa::Address& a) {
        return (a.postcode + QLatin1Char(' ') + a.town +
                (a.province.isEmpty() ? QString()
                                      : QStringLiteral(" (") + a.province + QLatin1Char(')')))
            .trimmed();
    };
    const fatturapa::Customer& c = copy.customer;
    const fatturapa::Invoice& inv = copy.invoice;
    // The three tables are emptied and filled inside one transaction, committed only after every
    // insert has run.
    Transaction tx(temp);
    for (const char* table :
         {"fatturapa_copia", "fatturapa_copia_righe", "fatturapa_copia_riepilogo"}) {
        temp.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    temp.execute(
        QStringLiteral("INSERT INTO fatturapa_copia (nomefile, tipodocumento, numero, data, "
                       "cedente, cedenteindirizzo, cedentecomune, cliente, clienteindirizzo, "
                       "clientecomune, cedentepiva, cedentecf, clientepiva, clientecf, regime, "
                       "codicedestinatario, pec, pagamento, totale, bollo) VALUES (?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {copy.fileName,
         inv.documentType,
         inv.number,
         temp.dialect().date(inv.date),
         copy.sender.name,
         copy.sender.address.street,
         townOf(copy.sender.address),
         c.name.isEmpty() ? c.firstName + QLatin1Char(' ') + c.surname : c.name,
         c.address.street,
         townOf(c.address),
         copy.sender.vatNumber,
         copy.sender.taxCode,
         c.vatNumber,
         c.taxCode,
         copy.sender.regime,
         c.deliveryCode.isEmpty() ? QStringLiteral("0000000") : c.deliveryCode,
         c.pec,
         inv.paymentMethod,
         inv.total.toVariant(),
         inv.stamp});
    // Lines and summaries are each numbered from 1 in list order.
    int number = 0;
    for (const fatturapa::Line& l : inv.lines) {
        temp.execute(QStringLiteral("INSERT INTO fatturapa_copia_righe (numero, descrizione, "
                                    "quantita, prezzo, totale, aliquota, natura) VALUES (?, ?, ?, "
                                    "?, ?, ?, ?)"),
                     {++number, l.description, l.quantity.toVariant(), l.unitPrice.toVariant(),
                      l.total.toVariant(), l.rate.toVariant(), l.natura});
    }
    number = 0;
    for (const fatturapa::Summary& s : inv.summaries) {
        temp.execute(QStringLiteral("INSERT INTO fatturapa_copia_riepilogo (numero, aliquota, "
                                    "natura, arrotondamento, imponibile, imposta) VALUES (?, ?, ?, "
                                    "?, ?, ?)"),
                     {++number, s.rate.toVariant(), s.natura, s.rounding.toVariant(),
                      s.taxable.toVariant(), s.tax.toVariant()});
    }
    tx.commit();
}

} // namespace velmora::einvoice
