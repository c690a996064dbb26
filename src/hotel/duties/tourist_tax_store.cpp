/*
 * Reads the tourist tax's rates, exemption reasons and settings from the database and passes them
 * to tourist_tax::compute to price a stay. A stay is either taken as the booking window holds it
 * or loaded from alb_prenotazioni. That table stores the last night, so one day is added to get
 * the departure. Exemption reasons are offered as "CODE - description" entries and mapped back to
 * codes through kExemptionSeparator. Other helpers describe the rate and reason tables for their
 * editors, refuse a rate whose days overlap another inside the writing transaction, and make sure
 * the VAT code of the tax's bill line exists.
 */
#include "hotel/duties/tourist_tax_store.h"

#include "frame/database.h"
#include "frame/settings_store.h"
#include "frame/sql_dialect.h"

#include <QSqlRecord>

namespace velmora::hotel::tax {

namespace {

// The setting naming the tax line's VAT code; vatCode falls back to kDefaultVatCode when it is
// empty or blank.
const QString kVatCodeSetting = QStringLiteral("TASSA_CODIVA");
const QString kDefaultVatCode = QStringLiteral("N1");
// Registers keep their department 5 for amounts outside VAT unless set otherwise.
const QString kOutsideVatDepartment = QStringLiteral("5");

} // namespace

// Each rate row, in start-date order, becomes one rate of start, end and amount. A missing or
// non-numeric setting becomes 0 through toInt.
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

// Codes and descriptions are trimmed so that padded columns compare equal to the codes that
// exemptionEntry looks up.
QList<Exemption> exemptions(Database& db) {
    QList<Exemption> out;
    for (const QSqlRecord& row : db.selectRows(QStringLiteral(
             "SELECT codice, descrizione FROM tassa_soggiorno_esenzioni ORDER BY codice"))) {
        out.append({row.value(0).toString().trimmed(), row.value(1).toString().trimmed()});
    }
    return out;
}

QStringList exemptionEntries(Database& db) {
    // The first entry is empty, the "no exemption" choice, so each reason sits one place after its
    // position in exemptions().
    QStringList entries{QString()};
    for (const Exemption& e : exemptions(db)) {
        entries << e.code + kExemptionSeparator + e.description;
    }
    return entries;
}

// Keeps only the text before the first separator. An entry without one, such as the bare code
// exemptionEntry returns for an unknown reason, comes back whole and trimmed.
QString exemptionCode(const QString& entry) {
    return entry.section(kExemptionSeparator, 0, 0).trimmed();
}

QString exemptionEntry(const QStringList& entries, const QString& code) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) {
        return {};
    }
    for (const QString& entry : entries) {
        // Case is ignored, so a code stored in lower case still finds its entry; the first match
        // wins.
        if (exemptionCode(entry).compare(wanted, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    // A code no longer among the reasons is returned alone, so the stored value is still shown
    // instead of being lost.
    return wanted;
}

tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, const Stay& stay) {
    // Without both dates no nights can be counted, so a default StayTax is returned without
    // touching the database.
    if (!stay.arrival.isValid() || !stay.departure.isValid()) {
        return {};
    }
    QList<tourist_tax::Person> guests;
    // The own guest's exemption comes from the window, not from the stored booking, so a reason
    // just chosen counts before saving. If the guest's row is missing, the birth date stays
    // invalid.
    if (stay.ownGuestId > 0) {
        const auto own =
            db.selectRow(QStringLiteral("SELECT datanascita FROM albergo_clienti WHERE id = ?"),
                         {stay.ownGuestId});
        guests.append({stay.ownGuestId, own ? SqlDialect::toDate(own->value(0)) : QDate(),
                       stay.ownExemption.trimmed()});
    }
    // Further guests are read only for a saved booking, ordered by id so the persons keep a stable
    // order.
    if (stay.bookingId > 0) {
        for (const QSqlRecord& row : db.selectRows(
                 QStringLiteral("SELECT c.id, c.datanascita, s.esenzione FROM "
                                "alb_prenotazionisoggetti s JOIN albergo_clienti c ON c.id = "
                                "s.idcliente WHERE s.idprenotazione = ? ORDER BY c.id"),
                 {stay.bookingId})) {
            guests.append({row.value(0).toInt(), SqlDialect::toDate(row.value(1)),
                           row.value(2).toString().trimmed()});
        }
    }
    // rules() is read again on every call, so a changed rate or setting counts at the next
    // computation.
    return tourist_tax::compute(rules(db, settings), stay.arrival, stay.departure, guests);
}

tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, int bookingId) {
    const auto row = db.selectRow(QStringLiteral("SELECT datainizio, datafine, idospite, "
                                                 "esenzione FROM alb_prenotazioni WHERE id = ?"),
                                  {bookingId});
    // An unknown booking gives the same empty result as a stay without dates.
    if (!row) {
        return {};
    }
    // The last night is stored: the guests leave the day after.
    const QDate lastNight = SqlDialect::toDate(row->value(1));
    // idospite becomes the own guest and esenzione its reason. For example, datainizio the 10th
    // and datafine the 12th give nights on the 10th, 11th and 12th and a departure on the 13th. An
    // invalid end date leaves the departure invalid, so the other overload returns nothing.
    return stayTax(db, settings,
                   Stay{bookingId, row->value(2).toInt(), row->value(3).toString(),
                        SqlDialect::toDate(row->value(0)),
                        lastNight.isValid() ? lastNight.addDays(1) : QDate()});
}

RecordSource ratesSource() {
    RecordSource source;
    source.table = QStringLiteral("Tassa_Soggiorno_Tariffe");
    source.keyColumn = QStringLiteral("id");
    source.codeColumn = QStringLiteral("id");
    // The key doubles as the shown code and is a counter, so a rate has no typed code.
    source.codeIsCounter = true;
    source.order = {QStringLiteral("DataInizio")};
    source.dateOrder = {QStringLiteral("DataInizio")};
    return source;
}

RecordSource exemptionsSource() {
    RecordSource source;
    source.table = QStringLiteral("Tassa_Soggiorno_Esenzioni");
    source.keyColumn = QStringLiteral("Codice");
    source.codeColumn = QStringLiteral("Codice");
    source.order = {QStringLiteral("Codice")};
    return source;
}

// The lock stops another workstation writing a rate between this count and the commit. The
// self-join counts other rates whose range meets rate id's, with both ends inclusive: a rate
// ending on the 10th and one starting on the 10th share a day and are refused.
void refuseOverlappingRate(Database& db, int id) {
    db.lockUntilTransactionEnds(QStringLiteral("tassa_soggiorno_tariffe"));
    const int shared =
        db.selectValue(QStringLiteral("SELECT count(*) FROM tassa_soggiorno_tariffe t JOIN "
                                      "tassa_soggiorno_tariffe o ON o.id <> t.id AND "
                                      "o.datainizio <= t.datafine AND o.datafine >= t.datainizio "
                                      "WHERE t.id = ?"),
                       {id})
            .toInt();
    // The exception leaves this function, so the rate just written is not accepted here.
    if (shared > 0) {
        throw DbError(DbError::kGeneric, QStringLiteral("Database"),
                      QStringLiteral("tariffe con giorni in comune"), QStringLiteral("23P01"));
    }
}

QString vatCode(SettingsStore& settings) {
    const QString code = settings.read(kVatCodeSetting).trimmed();
    return code.isEmpty() ? kDefaultVatCode : code;
}

// Reads the code through a SettingsStore of its own. It inserts a codiva row only when none has
// that code, so a second call finds the row and does nothing.
void ensureVatCode(Database& db, Dialogs& dialogs) {
    SettingsStore settings(db, dialogs);
    const QString code = vatCode(settings);
    if (db.selectRow(QStringLiteral("SELECT codice FROM codiva WHERE codice = ?"), {code})) {
        return;
    }
    db.insertRecord(QStringLiteral("Codiva"), {{QStringLiteral("Codice"), code},
                                               {QStringLiteral("Descrizione"),
                                                QStringLiteral("ESCLUSO ART.15 (IMPOSTA SOGG.)")},
                                               {QStringLiteral("Aliquota"), Decimal().toVariant()},
                                               {QStringLiteral("RIFECR"), kOutsideVatDepartment},
                                               {QStringLiteral("Natura"), QStringLiteral("N1")}});
}

// The tax is computed again from the stored booking, and a total of zero or less gives no line.
// The nights shown are the sum of each person's taxed nights: two guests taxed three nights each
// give 6 and the plural word. Only a sum of exactly 1 uses the singular.
std::optional<TaxLine> stayTaxLine(Database& db, SettingsStore& settings, int bookingId) {
    const tourist_tax::StayTax tax = stayTax(db, settings, bookingId);
    if (tax.total <= Decimal()) {
        return std::nullopt;
    }
    int nights = 0;
    for (const tourist_tax::PersonTax& person : tax.persons) {
        nights += person.nightsTaxed;
    }
    return TaxLine{
        QStringLiteral("Imposta di soggiorno (%1 %2)")
            .arg(nights)
            .arg(nights == 1 ? QStringLiteral("pernottamento") : QStringLiteral("pernottamenti")),
        tax.total, vatCode(settings)};
}

} // namespace velmora::hotel::tax
