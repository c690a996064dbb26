/*
 * Checks the tourist tax as read from the database: seasonal rates, an exemption table, an age
 * limit and a night cap stored as settings, and the guests of a booking. hotel::tax::stayTax
 * gathers these for a booking id, or for an unsaved Stay, and returns one entry per person with a
 * total. stayTaxLine turns that tax into a document line at a VAT code that ensureVatCode writes
 * to codiva. The exemption helpers map between table rows, list entries and stored codes.
 */
#include "frame/settings_store.h"
#include "hotel/duties/tourist_tax_store.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// All the texts passed here parse, so the result is dereferenced without a check.
Decimal money(const char* text) {
    return *Decimal::parse(QLatin1String(text));
}

// A family of three for seven nights across the change of season, the child
// under the age limit and the grandmother exempt for a reason chosen on the
// stay: the stored rules and guests give the hand computation.
TEST(TouristTaxStore, ABookingsTaxFromItsGuestsAndTheStoredRules) {
    test::SchemaDatabase data;
    Database& db = data.db();
    const SqlDialect& d = db.dialect();
    // The two seasons meet at 30 September and 1 October, so the stay below is priced at both
    // rates.
    for (const auto& [from, to, amount] :
         {std::tuple{QDate(2026, 6, 1), QDate(2026, 9, 30), "2.50"},
          std::tuple{QDate(2026, 10, 1), QDate(2027, 5, 31), "1.50"}}) {
        db.insertRecord(QStringLiteral("Tassa_Soggiorno_Tariffe"),
                        {{QStringLiteral("DataInizio"), d.date(from)},
                         {QStringLiteral("DataFine"), d.date(to)},
                         {QStringLiteral("Importo"), money(amount).toVariant()}},
                        QStringLiteral("id"));
    }
    db.insertRecord(QStringLiteral("Tassa_Soggiorno_Esenzioni"),
                    {{QStringLiteral("Codice"), QStringLiteral("ACCOMP")},
                     {QStringLiteral("Descrizione"), QStringLiteral("Accompagnatore di malato")}});
    // The age limit of 14 and the cap of five nights are stored settings, read by stayTax through
    // this store.
    SettingsStore settings(db, data.dialogs);
    ASSERT_TRUE(settings.WriteSetting(QStringLiteral("TASSA_ETA_ESENTE"), QStringLiteral("14")));
    ASSERT_TRUE(settings.WriteSetting(QStringLiteral("TASSA_NOTTI_MAX"), QStringLiteral("5")));
    auto guest = [&](const char* name, QDate born) {
        return db
            .insertRecord(QStringLiteral("Albergo_Clienti"),
                          {{QStringLiteral("Nominativo"), QLatin1String(name)},
                           {QStringLiteral("DataNascita"), d.date(born)}},
                          QStringLiteral("ID"))
            .toInt();
    };
    const int father = guest("ROSSI MARIO", QDate(1980, 3, 1));
    // Born 29 September 2015, the child is ten on the arrival of 28 September 2026, under the
    // limit.
    const int child = guest("ROSSI LUCA", QDate(2015, 9, 29));
    const int grandmother = guest("BIANCHI ADA", QDate(1950, 1, 1));
    // Seven nights: 28, 29, 30 September and 1-4 October; the last night is stored.
    const int booking = db.insertRecord(QStringLiteral("Alb_Prenotazioni"),
                                        {{QStringLiteral("camera"), QStringLiteral("101")},
                                         {QStringLiteral("datainizio"), d.date(QDate(2026, 9, 28))},
                                         {QStringLiteral("datafine"), d.date(QDate(2026, 10, 4))},
                                         {QStringLiteral("IdOspite"), father}},
                                        QStringLiteral("id"))
                            .toInt();
    // Two more guests are linked to the booking in this order: the child with no reason, so only
    // age can exempt him, and the grandmother with ACCOMP.
    for (const auto& [id, reason] : {std::pair{child, ""}, std::pair{grandmother, "ACCOMP"}}) {
        db.insertRecord(QStringLiteral("Alb_Prenotazionisoggetti"),
                        {{QStringLiteral("IdPrenotazione"), booking},
                         {QStringLiteral("IdCliente"), id},
                         {QStringLiteral("TipoAlloggiato"), 19},
                         {QStringLiteral("Esenzione"), QLatin1String(reason)}},
                        QStringLiteral("id"));
    }
    const tourist_tax::StayTax tax = hotel::tax::stayTax(db, settings, booking);
    // The booking's own guest comes first, then the linked guests in the order they were inserted.
    ASSERT_EQ(tax.persons.size(), 3);
    // The father: 3 nights at 2.50 and 2 at 1.50, the maximum of five.
    EXPECT_EQ(tax.persons[0].guestId, father);
    EXPECT_EQ(tax.persons[0].nightsTaxed, 5);
    EXPECT_EQ(tax.persons[0].amount, money("10.50"));
    EXPECT_EQ(tax.persons[1].guestId, child);
    // Exempt nights are capped at five as well, although the stay is seven nights.
    EXPECT_EQ(tax.persons[1].nightsExempt, 5);
    EXPECT_EQ(tax.persons[1].reason, QStringLiteral("Minore di 14 anni"));
    EXPECT_EQ(tax.persons[2].guestId, grandmother);
    EXPECT_EQ(tax.persons[2].nightsExempt, 5);
    EXPECT_EQ(tax.persons[2].reason, QStringLiteral("ACCOMP"));
    EXPECT_EQ(tax.total, money("10.50"));
    EXPECT_EQ(hotel::tax::exemptions(db).size(), 1);
    // An id with no booking gives no persons rather than a failure.
    EXPECT_TRUE(hotel::tax::stayTax(db, settings, booking + 100).persons.isEmpty());

    // The pre-bill's and document's line, at a VAT code excluded from VAT.
    hotel::tax::ensureVatCode(db, data.dialogs);
    hotel::tax::ensureVatCode(db, data.dialogs); // made once
    const auto line = hotel::tax::stayTaxLine(db, settings, booking);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->description, QStringLiteral("Imposta di soggiorno (5 pernottamenti)"));
    EXPECT_EQ(line->amount, money("10.50"));
    EXPECT_EQ(line->vatCode, QStringLiteral("N1"));
    // The last column counts every codiva row, so it shows that the two calls made only one.
    const auto code = db.selectRow(
        QStringLiteral("SELECT aliquota, natura, rifecr, (SELECT count(*) FROM codiva) FROM codiva "
                       "WHERE codice = 'N1'"));
    ASSERT_TRUE(code);
    // The code has a zero rate, nature N1 and a non-empty rifecr.
    EXPECT_EQ(Decimal::fromVariant(code->value(0)), Decimal());
    EXPECT_EQ(code->value(1).toString().trimmed(), QStringLiteral("N1"));
    EXPECT_FALSE(code->value(2).toString().trimmed().isEmpty());
    EXPECT_EQ(code->value(3).toInt(), 1);

    // The booking's own guest exempt too: nobody pays, and there is no line.
    db.execute(QStringLiteral("UPDATE alb_prenotazioni SET esenzione = 'ACCOMP' WHERE id = ?"),
               {booking});
    EXPECT_EQ(hotel::tax::stayTax(db, settings, booking).total, Decimal());
    EXPECT_FALSE(hotel::tax::stayTaxLine(db, settings, booking));
    // The window's stay, not saved yet: its own guest's reason as chosen on screen.
    const hotel::tax::Stay onScreen{booking, father, QString(), QDate(2026, 9, 28),
                                    QDate(2026, 10, 1)};
    // Only the father pays here, because the on-screen stay carries an empty reason instead of the
    // saved ACCOMP. The 7.50 is three nights at 2.50, 28 to 30 September.
    EXPECT_EQ(hotel::tax::stayTax(db, settings, onScreen).total, money("7.50"));
}

TEST(TouristTaxStore, AnExemptionIsChosenByItsEntryAndStoredByItsCode) {
    test::SchemaDatabase data;
    Database& db = data.db();
    db.insertRecord(QStringLiteral("Tassa_Soggiorno_Esenzioni"),
                    {{QStringLiteral("Codice"), QStringLiteral("AUT")},
                     {QStringLiteral("Descrizione"), QStringLiteral("Autista di pullman")}});
    const QStringList entries = hotel::tax::exemptionEntries(db);
    // The list starts with an empty entry for no exemption, then has one "code - description"
    // entry per row.
    EXPECT_EQ(entries, (QStringList{QString(), QStringLiteral("AUT - Autista di pullman")}));
    EXPECT_EQ(hotel::tax::exemptionCode(entries[1]), QStringLiteral("AUT"));
    EXPECT_EQ(hotel::tax::exemptionCode(entries[0]), QString());
    // The stored code is matched regardless of case.
    EXPECT_EQ(hotel::tax::exemptionEntry(entries, QStringLiteral("aut")), entries[1]);
    EXPECT_EQ(hotel::tax::exemptionEntry(entries, QString()), QString());
    // A reason since removed from the table is still shown, by its code.
    EXPECT_EQ(hotel::tax::exemptionEntry(entries, QStringLiteral("OLD")), QStringLiteral("OLD"));
}

} // namespace
} // namespace velmora
