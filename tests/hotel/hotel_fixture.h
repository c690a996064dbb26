#pragma once

#include "frame/database.h"
#include "frame/decimal.h"
#include "hotel/booking_store.h"
#include "support/schema_database.h"

#include <QDate>
#include <QString>

namespace velmora::test {

// A fresh database with the hotel's rooms, guests and bookings a test writes.
class HotelData : public SchemaDatabase {
public:
    static Decimal money(const char* text) { return *Decimal::parse(QLatin1String(text)); }
    static QDate day(const char* text) {
        return QDate::fromString(QLatin1String(text), QStringLiteral("dd/MM/yyyy"));
    }

    // A room whose standard price for n occupants is 10 × n, and the band
    // prices given by `band` (band 0..3, occupants 1..5).
    template <typename BandPrice> void room(const QString& code, BandPrice band) {
        QVariantMap row{{QStringLiteral("codice"), code},
                        {QStringLiteral("descrizione"), QStringLiteral("CAMERA ") + code}};
        for (int n = 1; n <= 5; ++n) {
            row.insert(QStringLiteral("prezzo%1").arg(n), Decimal(10 * n).toVariant());
            for (int b = 0; b < 4; ++b) {
                row.insert(QStringLiteral("prezzo%1%2").arg(QLatin1Char("ABCD"[b])).arg(n),
                           Decimal(band(b, n)).toVariant());
            }
        }
        db().insertRecord(QStringLiteral("Alb_Camere"), row);
    }
    void room(const QString& code) {
        room(code, [](int, int) { return 0; });
    }
    int guest(const QString& name, int band = 0, const QString& account = {}) {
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
        Booking b;
        b.camera = roomCode;
        b.datainizio = day(first);
        b.datafine = day(last);
        b.data = run.workingDate();
        b.posti = 2;
        b.prezzoGiorno = money(price);
        b.flgTest = test;
        const auto saved = bookings::save(db(), b);
        return saved.outcome == bookings::SaveOutcome::Saved ? saved.id : 0;
    }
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
    void document(int bookingId, const QString& reference) {
        db().insertRecord(QStringLiteral("TABFAT01"), {{QStringLiteral("Rifdoc"), reference},
                                                       {QStringLiteral("NumBol"), bookingId}});
    }
    QString value(const QString& sql, const QVariantList& params = {}) {
        return db().selectValue(sql, params);
    }
    int count(const QString& table) {
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
};

} // namespace velmora::test
