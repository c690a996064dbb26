/*
 * HotelData extends SchemaDatabase with helpers that write hotel rows directly through db() and
 * read values back. Insert helpers that name a key column return the generated id as an int. There
 * are two booking helpers. One builds a Booking and passes it through bookings::save, dated on the
 * run's working date. The other inserts a raw Alb_Prenotazioni row with a free status. money() and
 * day() turn literal text into Decimal and QDate for those helpers.
 */
#pragma once

#include "frame/database.h"
#include "frame/decimal.h"
#include "hotel/booking_store.h"
#include "support/schema_database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace velmora::test {

// A fresh database with the hotel's rooms, guests and bookings a test writes.
class HotelData : public SchemaDatabase {
public:
    // Expects text that parses as an amount, such as "72.35". The parse result is used as it
    // stands.
    static Decimal money(const char* text) { return *Decimal::parse(QLatin1String(text)); }
    static QDate day(const char* text) {
        // Text such as "01/12/2026" gives 1 December 2026. Other formats give an invalid QDate.
        return QDate::fromString(QLatin1String(text), QStringLiteral("dd/MM/yyyy"));
    }

    // A room whose standard price for n occupants is 10 × n, and the band
    // prices given by `band` (band 0..3, occupants 1..5).
    template <typename BandPrice> void pricedRoom(const QString& code, BandPrice band) {
        // Writes prezzo1 to prezzo5 as 10 × n, plus 20 band columns.
        QVariantMap row{{QStringLiteral("codice"), code},
                        {QStringLiteral("descrizione"), QStringLiteral("CAMERA ") + code}};
        for (int n = 1; n <= 5; ++n) {
            row.insert(QStringLiteral("prezzo%1").arg(n), Decimal(10 * n).toVariant());
            for (int b = 0; b < 4; ++b) {
                // Band b picks letter A to D. For example, b = 1 and n = 3 writes prezzoB3 =
                // band(1, 3), while prezzo3 is 30.
                row.insert(QStringLiteral("prezzo%1%2").arg(QLatin1Char("ABCD"[b])).arg(n),
                           Decimal(band(b, n)).toVariant());
            }
        }
        db().insertRecord(QStringLiteral("Alb_Camere"), row);
    }
    void pricedRoom(const QString& code) {
        // Every band price is zero.
        pricedRoom(code, [](int, int) { return 0; });
    }
    // The tourist tax: an amount per person and night from one day to
    // another, and a reason a guest may be exempt.
    void taxRate(const QDate& from, const QDate& to, const Decimal& perNight) {
        // Dates go through the dialect so the stored form matches what the store reads. The
        // generated id is not kept.
        db().insertRecord(QStringLiteral("Tassa_Soggiorno_Tariffe"),
                          {{QStringLiteral("DataInizio"), db().dialect().date(from)},
                           {QStringLiteral("DataFine"), db().dialect().date(to)},
                           {QStringLiteral("Importo"), perNight.toVariant()}},
                          QStringLiteral("id"));
    }
    void taxExemption(const QString& code, const QString& description) {
        db().insertRecord(
            QStringLiteral("Tassa_Soggiorno_Esenzioni"),
            {{QStringLiteral("Codice"), code}, {QStringLiteral("Descrizione"), description}});
    }
    // Gives the guest a fixed address, town and phone, the band in Fascia and the account in
    // Codconto. It returns the new ID.
    int bandedGuest(const QString& name, int band = 0, const QString& account = {}) {
        return db()
            .insertRecord(QStringLiteral("Albergo_Clienti"),
                          {{QStringLiteral("Nominativo"), name},
                           {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                           {QStringLiteral("Citta"), QStringLiteral("TRENTO")},
                           {QStringLiteral("Telefono"), QStringLiteral("0461 000000")},
                           {QStringLiteral("Fascia"), band},
                           {QStringLiteral("Codconto"), account}},
                          QStringLiteral("ID"))
            .toInt();
    }
    // A booking of the room from the first to the last night, written directly.
    int booking(const QString& roomCode, const char* first, const char* last,
                const char* price = "50", bool test = false) {
        // Each booking written this way is for two people, dated on the run's working date, with
        // price as the daily rate.
        Booking b;
        b.camera = roomCode;
        b.datainizio = day(first);
        b.datafine = day(last);
        b.data = run.workingDate();
        b.posti = 2;
        b.prezzoGiorno = money(price);
        b.flgTest = test;
        const auto saved = bookings::save(db(), b);
        // A booking that save does not report as Saved gives 0, so tests can tell a refused
        // booking from a written one.
        return saved.outcome == bookings::SaveOutcome::Saved ? saved.id : 0;
    }
    // Totale is quantity × price. For example, "2" and "3.50" give 7.00.
    void charge(int bookingId, const QString& code, const char* quantity, const char* price) {
        db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), bookingId},
             {QStringLiteral("Codart"), code},
             {QStringLiteral("Desart"), QStringLiteral("ADDEBITO ") + code},
             {QStringLiteral("Quantita"), money(quantity).toVariant()},
             {QStringLiteral("Importo"), money(price).toVariant()},
             {QStringLiteral("Totale"), (money(quantity) * money(price)).toVariant()}});
    }
    // Links a document reference to the booking through NumBol.
    void document(int bookingId, const QString& reference) {
        db().insertRecord(QStringLiteral("TABFAT01"), {{QStringLiteral("Rifdoc"), reference},
                                                       {QStringLiteral("NumBol"), bookingId}});
    }
    QString value(const QString& sql, const QVariantList& params = {}) {
        return db().selectValue(sql, params);
    }
    // The table name is pasted into the SQL, so it must be a plain table name.
    int count(const QString& table) {
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
    int guest(const QString& name, const QString& city = {}, const QVariantMap& more = {}) {
        // Columns in more are set first. Name and city then overwrite any keys of the same name.
        QVariantMap row = more;
        row.insert(QStringLiteral("Nominativo"), name);
        row.insert(QStringLiteral("Citta"), city);
        return db()
            .insertRecord(QStringLiteral("Albergo_Clienti"), row, QStringLiteral("ID"))
            .toInt();
    }
    // A room with no price columns set.
    void room(const QString& code, const QString& description = {}) {
        db().insertRecord(
            QStringLiteral("Alb_Camere"),
            {{QStringLiteral("codice"), code}, {QStringLiteral("descrizione"), description}});
    }
    // Skips bookings::save and its checks, and stores status as given with two places.
    int booking(const QString& room, const QDate& first, const QDate& last,
                const QString& status = {}) {
        return db()
            .insertRecord(QStringLiteral("Alb_Prenotazioni"),
                          {{QStringLiteral("camera"), room},
                           {QStringLiteral("datainizio"), db().dialect().date(first)},
                           {QStringLiteral("datafine"), db().dialect().date(last)},
                           {QStringLiteral("Posti"), 2},
                           {QStringLiteral("Status"), status}},
                          QStringLiteral("id"))
            .toInt();
    }
    // A column of a guest as stored.
    QVariant guestColumn(int id, const QString& column) {
        // Gives an invalid QVariant when no guest has this id.
        const auto row =
            db().findRecord(QStringLiteral("Albergo_Clienti"), {{QStringLiteral("ID"), id}});
        return row ? row->value(column) : QVariant();
    }
};

} // namespace velmora::test
