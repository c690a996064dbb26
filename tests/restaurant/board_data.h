/*
 * Helpers for the board tests that write bill headers, lines, room charges and issued documents
 * straight into the schema's tables, and read bill states back as text. BillSpec holds defaults so
 * that a test names only the fields it cares about. addBill turns a spec into one risto_contitesta
 * row and returns its id, which the other helpers then link their rows to.
 */
#pragma once

#include "frame/database.h"
#include "frame/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora::test {

// A bill header as the board's tests write it; empty texts stay Null.
struct BillSpec {
    QDate date = QDate(2026, 12, 12);
    QString time = QStringLiteral("20:00");
    QString table = QStringLiteral("007");
    QString hall = QStringLiteral("1");
    QString state = {}; // rifdoc
    // Always written to idprenotazione, even when 0, unlike the optional texts below.
    int booking = 0;
    QString room = {};
    QString payment = {};
    int covers = 2;
    QString toPay = QStringLiteral("40");
    QString reference = {};
    QString customer = {};
    QString meal = {}; // poc; the one its time gives when empty
    bool test = false;
};

// toPay must parse as a decimal because the parse result is dereferenced; it fills both totale and
// apagare, with a discount of 0.
inline int addBill(Database& db, const BillSpec& b) {
    QVariantMap values{{QStringLiteral("data"), db.dialect().date(b.date)},
                       {QStringLiteral("orario"), b.time},
                       {QStringLiteral("tavolo"), b.table},
                       {QStringLiteral("sala"), b.hall},
                       {QStringLiteral("coperti"), b.covers},
                       {QStringLiteral("flagtest"), b.test},
                       {QStringLiteral("idprenotazione"), b.booking},
                       {QStringLiteral("totale"), Decimal::parse(b.toPay)->toVariant()},
                       {QStringLiteral("totsconto"), 0},
                       {QStringLiteral("apagare"), Decimal::parse(b.toPay)->toVariant()}};
    // An empty meal is derived from the first two characters of time: "20:00" reads 20, above 17,
    // giving "C". "9:15" reads "9:", which converts to 0 and gives "P", as does an empty time.
    const QString meal = !b.meal.isEmpty()             ? b.meal
                         : b.time.left(2).toInt() > 17 ? QStringLiteral("C")
                                                       : QStringLiteral("P");
    values.insert(QStringLiteral("poc"), meal);
    // Only non-empty texts are inserted, so the others stay Null and billStates prints them as
    // "-".
    for (const auto& [column, value] :
         {std::pair{"rifdoc", b.state}, std::pair{"camera", b.room}, std::pair{"codpag", b.payment},
          std::pair{"riferimento", b.reference}, std::pair{"codconto", b.customer}}) {
        if (!value.isEmpty()) {
            values.insert(QLatin1String(column), value);
        }
    }
    return db.insertRecord(QStringLiteral("risto_contitesta"), values, QStringLiteral("id"))
        .toInt();
}

inline void addLine(Database& db, int bill, const QString& code) {
    db.insertRecord(QStringLiteral("risto_contiriga"),
                    {{QStringLiteral("idtesta"), bill},
                     {QStringLiteral("codart"), code},
                     {QStringLiteral("desart"), QStringLiteral("PIATTO ") + code},
                     {QStringLiteral("portata"), 1},
                     {QStringLiteral("quantita"), 1},
                     {QStringLiteral("prezzoun"), 12},
                     {QStringLiteral("totale"), 12}});
}

// The bill's charge row on a booking of that id, made when missing.
inline void addRoomCharge(Database& db, int bill, int booking) {
    // The booking is created only when no row has its id, so several bills can be charged to one
    // booking. Its room text is "10" followed by the id: booking 4 gets "104".
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM alb_prenotazioni WHERE id = ?"),
                       {booking}) == QLatin1String("0")) {
        db.insertRecord(QStringLiteral("Alb_Prenotazioni"),
                        {{QStringLiteral("id"), booking},
                         {QStringLiteral("camera"), QStringLiteral("10%1").arg(booking)}});
    }
    db.insertRecord(
        QStringLiteral("Alb_PrenotazioniADD"),
        {{QStringLiteral("IdPrenotazione"), booking}, {QStringLiteral("IdConto"), bill}});
}

// The document issued for a bill; its number is the one of the reference.
inline void addDocument(Database& db, int bill, const QString& reference,
                        const QString& payment = {}) {
    // The reference is split by position: the first four characters, the next two as the type, and
    // the rest as an integer, so a tail of "00000003" stores Numdoc 3.
    db.insertRecord(QStringLiteral("TABFAT01"),
                    {{QStringLiteral("Rifdoc"), reference},
                     {QStringLiteral("Anndoc"), reference.left(4)},
                     {QStringLiteral("TIPDOC"), reference.mid(4, 2)},
                     {QStringLiteral("Numdoc"), reference.mid(6).toInt()},
                     {QStringLiteral("Codpag"), payment},
                     {QStringLiteral("WebId"), bill}});
}

// "id state payment meal" of every bill, by id: what the board reads and writes.
inline QStringList billStates(Database& db) {
    QStringList out;
    for (const auto& row : db.selectRows(QStringLiteral(
             "SELECT id, rifdoc, codpag, poc, camera, idprenotazione FROM risto_contitesta "
             "ORDER BY id"))) {
        QStringList fields;
        // Six columns are read. A Null becomes "-", while an empty string leaves an empty field,
        // which shows as a double space once joined.
        for (int i = 0; i < 6; ++i) {
            fields << (row.value(i).isNull() ? QStringLiteral("-") : row.value(i).toString());
        }
        out << fields.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace velmora::test
