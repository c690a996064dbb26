/*
 * Gives restaurant tests a fresh schema database filled with just the rows each test asks for.
 * Halls, tables and waiters share the multicodici table and are told apart by a group tag. Dishes
 * go into Articoli and settings into Configurazione. Bills and their lines are written through the
 * bills store rather than by raw inserts, so tests read back what the program itself would have
 * stored. A bill takes its date from run, so the run state inherited from SchemaDatabase decides
 * which day a bill belongs to.
 */
#pragma once

#include "frame/database.h"
#include "frame/decimal.h"
#include "restaurant/bill_store.h"
#include "support/schema_database.h"

#include <QDate>
#include <QString>

namespace velmora::test {

// A fresh database with a hall or two, tables, waiters and dishes, and the
// bills a test writes.
class RestaurantData : public SchemaDatabase {
public:
    // Dereferences the parse result without checking it, so only well-formed amount literals may
    // be passed; dish() never parses its empty default half price because of the check below.
    static Decimal money(const char* text) { return *Decimal::parse(QLatin1String(text)); }

    void codeRow(const char* group, const QString& code, const QString& description,
                 const QString& hall = {}) {
        QVariantMap row{{QStringLiteral("GRUPPO"), QLatin1String(group)},
                        {QStringLiteral("CODICE"), code},
                        {QStringLiteral("DESCRIZIONE"), description}};
        // Only tables pass a hall; halls and waiters leave SALA unset.
        if (!hall.isEmpty()) {
            row.insert(QStringLiteral("SALA"), hall);
        }
        db().insertRecord(QStringLiteral("multicodici"), row);
    }
    void hall(const QString& code) { codeRow("SAL", code, QStringLiteral("SALA ") + code); }
    void table(const QString& code, const QString& hall) {
        codeRow("TAV", code, QStringLiteral("Tavolo ") + code, hall);
    }
    void dish(const QString& code, const QString& description, const char* whole,
              const char* half = "", bool byWeight = false, const char* unit = "NR") {
        QVariantMap row{{QStringLiteral("CODART"), code},
                        {QStringLiteral("DESART"), description},
                        {QStringLiteral("UNMIS"), QLatin1String(unit)},
                        {QStringLiteral("TIPOART"), 99},
                        {QStringLiteral("PREZZO1"), money(whole).toVariant()},
                        {QStringLiteral("CHKVENDITAAPESO"), byWeight}};
        // An empty half price leaves PREZZO2 out of the row, so a dish without a half portion
        // stores no second price.
        if (*half != '\0') {
            row.insert(QStringLiteral("PREZZO2"), money(half).toVariant());
        }
        db().insertRecord(QStringLiteral("Articoli"), row);
    }
    void setting(const QString& key, const QString& code, const QString& value) {
        db().insertRecord(QStringLiteral("Configurazione"), {{QStringLiteral("COMANDO"), key},
                                                             {QStringLiteral("CODICE"), code},
                                                             {QStringLiteral("PARAMETRO"), value}});
    }
    // An open bill of the working date.
    int bill(const QString& table = QStringLiteral("007"),
             const QString& hall = QStringLiteral("1"), int covers = 2,
             const char* coverPrice = "2.00") {
        BillHeader h;
        h.data = run.workingDate();
        h.orario = QStringLiteral("20:15");
        h.tavolo = table;
        h.sala = hall;
        h.coperti = covers;
        h.prezzocoperti = money(coverPrice);
        // The value returned by writeHeader is what the tests use as the bill id.
        return bills::writeHeader(db(), h);
    }
    int line(int billId, const QString& code, int course, const char* total = "10.00") {
        BillLine l;
        l.idtesta = billId;
        l.codart = code;
        l.desart = QStringLiteral("PIATTO ") + code;
        l.portata = course;
        // With a quantity of one, the unit price and the total are both the given amount; for
        // example, "84.50" gives a line of 1 × 84.50 = 84.50.
        l.quantita = Decimal(1);
        l.prezzoun = money(total);
        l.totale = money(total);
        return bills::saveLine(db(), l).id;
    }
    void document(int billId, const QString& reference) {
        db().insertRecord(QStringLiteral("TABFAT01"), {{QStringLiteral("Rifdoc"), reference},
                                                       {QStringLiteral("WebId"), billId}});
    }
    QString value(const QString& sql, const QVariantList& params = {}) {
        return db().selectValue(sql, params);
    }
    int count(const QString& table) {
        // The table name is joined into the SQL text rather than bound, because a placeholder
        // cannot stand for a table name; pass only fixed names.
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
};

} // namespace velmora::test
