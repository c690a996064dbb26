#include "hotel/duties/tourist_tax_store.h"

#include "frame/database.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>

namespace velmora::hotel::tax {

tourist_tax::Rules rules(Database& db, SettingsStore& settings) {
    tourist_tax::Rules r;
    for (const QSqlRecord& row : db.selectRows(
             QStringLiteral("SELECT datainizio, datafine, importo FROM tassa_soggiorno_tariffe "
                            "ORDER BY datainizio"))) {
        r.rates.append({SqlDialect::toDate(row.value(0)), SqlDialect::toDate(row.value(1)),
                        Decimal::fromVariant(row.value(2))});
    }
    r.exemptUnderAge = settings.read(QStringLiteral("TASSA_ETA_ESENTE")).trimmed().toInt();
    r.maxNights = settings.read(QStringLiteral("TASSA_NOTTI_MAX")).trimmed().toInt();
    return r;
}

QList<Exemption> exemptions(Database& db) {
    QList<Exemption> out;
    for (const QSqlRecord& row : db.selectRows(QStringLiteral(
             "SELECT codice, descrizione FROM tassa_soggiorno_esenzioni ORDER BY codice"))) {
        out.append({row.value(0).toString().trimmed(), row.value(1).toString().trimmed()});
    }
    return out;
}

tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, int bookingId) {
    const auto stay = db.selectRow(
        QStringLiteral("SELECT datainizio, datafine FROM alb_prenotazioni WHERE id = ?"),
        {bookingId});
    if (!stay) {
        return {};
    }
    QList<tourist_tax::Person> guests;
    for (const QSqlRecord& row :
         db.selectRows(QStringLiteral("SELECT c.id, c.datanascita, '' FROM alb_prenotazioni p JOIN "
                                      "albergo_clienti c ON c.id = p.idospite WHERE p.id = ? "
                                      "UNION ALL SELECT c.id, c.datanascita, s.esenzione FROM "
                                      "alb_prenotazionisoggetti s JOIN albergo_clienti c ON c.id = "
                                      "s.idcliente WHERE s.idprenotazione = ? ORDER BY 1"),
                       {bookingId, bookingId})) {
        guests.append({row.value(0).toInt(), SqlDialect::toDate(row.value(1)),
                       row.value(2).toString().trimmed()});
    }
    // The last night is stored: the guests leave the day after.
    return tourist_tax::compute(rules(db, settings), SqlDialect::toDate(stay->value(0)),
                                SqlDialect::toDate(stay->value(1)).addDays(1), guests);
}

} // namespace velmora::hotel::tax
