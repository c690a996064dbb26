/*
 * Drives the guest registry screen through a RecordEditor as a user would. The fixture adds an
 * area and two guests, builds the editor with a variant that receives the saved key, and loads the
 * list. Values are typed as screen text with setValue, saved with save, and read back both from
 * the editor and straight from the albergo_clienti columns. Answers to pickers, screens and
 * questions are queued on the fixture's dialogs before the action that asks. The messages, focus
 * requests and pick requests raised are taken afterwards and checked. A refused save leaves the
 * editor adding, so tests cancel it with deleteOrCancel before the next case.
 */
#include "hotel/guest_registry_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/police_tables_store.h"
#include "hotel_fixture.h"
#include "police_tables_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A tax code whose check character is right, and the same with a wrong one.
const QString kTaxCode = QStringLiteral("RSSMRA80A01H501U");
// This differs from kTaxCode only in its last character.
const QString kWrongTaxCode = QStringLiteral("RSSMRA80A01H501V");

class GuestRegistryTest : public ::testing::Test {
protected:
    // The area row lets the Nazione code "I" show the description ITALIA. Fascia 2 and
    // Tipodocumento "3" are stored numbers that the screen shows as text.
    GuestRegistryTest() {
        data.db().insertRecord(QStringLiteral("Area"),
                               {{QStringLiteral("codice"), QStringLiteral("I")},
                                {QStringLiteral("descrizione"), QStringLiteral("ITALIA")}});
        bianchi = data.guest(QStringLiteral("BIANCHI ANNA"), QStringLiteral("SIENA"),
                             {{QStringLiteral("Nazione"), QStringLiteral("I")},
                              {QStringLiteral("Fascia"), 2},
                              {QStringLiteral("Tipodocumento"), QStringLiteral("3")}});
        // Not listed: the name sorts before "A".
        data.guest(QStringLiteral("  SPAZIO"));
        // The editor writes the key of each saved record into saved, which SavingStoresTypedValues
        // compares with the new id.
        editor.emplace(data.run, guestRegistryScreen(data.run, &saved));
        editor->load();
    }
    // A new guest with the fields given, saved; the id or 0.
    int saveNew(const QList<QPair<QString, QString>>& values) {
        // The values are set as typed text, as the screen receives them. A refused save returns 0
        // and leaves the editor adding.
        editor->add();
        for (const auto& [column, text] : values) {
            editor->setValue(column, text);
        }
        return editor->save() ? editor->currentKey().toInt() : 0;
    }
    // This counts every row, including guests the screen does not list. After the refused saves in
    // PoliceCodesMustBeOfTheirTable it must still be 2, the fixture's two guests.
    int guests() {
        return data.db()
            .selectValue(QStringLiteral("SELECT count(*) FROM albergo_clienti"))
            .toInt();
    }

    test::HotelData data;
    int bianchi = 0;
    QVariant saved;
    std::optional<RecordEditor> editor;
};

TEST_F(GuestRegistryTest, AGuestIsShownWithItsListsAndDescriptions) {
    // Only one row is listed, because the guest named "  SPAZIO" sorts before "A" and is left out.
    EXPECT_EQ(editor->rowCount(), 1);
    EXPECT_EQ(editor->code(), QString::number(bianchi));
    // Fascia is stored as a number and shown as a letter: 2 shows as B, and a typed C is stored as
    // 3.
    EXPECT_EQ(editor->value(QStringLiteral("Fascia")), QStringLiteral("B"));
    // The document type is stored as its code alone; the screen shows the code joined with its
    // name.
    EXPECT_EQ(editor->value(QStringLiteral("Tipodocumento")), QStringLiteral("3-Passaporto"));
    EXPECT_EQ(editor->description(QStringLiteral("Nazione")), QStringLiteral("ITALIA"));
    // A null birth date shows as empty text.
    EXPECT_EQ(editor->value(QStringLiteral("DataNascita")), QString());
}

TEST_F(GuestRegistryTest, SavingStoresTypedValues) {
    // Each value exercises one conversion on save. Text is trimmed and apostrophes become
    // backquotes. Province, tax code and document number are uppercased, and the email keeps its
    // case. Dates are typed as eight digits, day then month then year. The document type keeps
    // only its code before the dash. Free columns are stored as typed.
    const int id = saveNew({{QStringLiteral("Nominativo"), QStringLiteral(" O'Brien Sean ")},
                            {QStringLiteral("Citta"), QStringLiteral("Sant'Angelo")},
                            {QStringLiteral("Provincia"), QStringLiteral("si")},
                            {QStringLiteral("Email"), QStringLiteral("Sean@Example.ie")},
                            {QStringLiteral("CodiceFiscale"), kTaxCode.toLower()},
                            {QStringLiteral("DataNascita"), QStringLiteral("01011980")},
                            {QStringLiteral("Fascia"), QStringLiteral("C")},
                            {QStringLiteral("Tipodocumento"), QStringLiteral("2-Carta Identità")},
                            {QStringLiteral("Numerodocumento"), QStringLiteral("ca123")},
                            {QStringLiteral("DataRilascio"), QStringLiteral("15032020")},
                            {QStringLiteral("data arrivo"), QStringLiteral("di solito a maggio")},
                            {QStringLiteral("Familiari2"), QStringLiteral("Mary")}});
    ASSERT_GT(id, 0) << data.dialogs.takeTexts().join(u'|').toStdString();
    EXPECT_EQ(saved.toInt(), id);
    auto column = [&](const char* name) { return data.guestColumn(id, QLatin1String(name)); };
    EXPECT_EQ(column("Nominativo").toString(), QStringLiteral("O`Brien Sean"));
    EXPECT_EQ(column("Citta").toString(), QStringLiteral("Sant`Angelo"));
    EXPECT_EQ(column("Provincia").toString(), QStringLiteral("SI"));
    EXPECT_EQ(column("Email").toString(), QStringLiteral("Sean@Example.ie"));
    EXPECT_EQ(column("CodiceFiscale").toString(), kTaxCode);
    EXPECT_EQ(SqlDialect::toDate(column("DataNascita")), QDate(1980, 1, 1));
    EXPECT_EQ(SqlDialect::toDate(column("DataRilascio")), QDate(2020, 3, 15));
    EXPECT_EQ(column("Fascia").toInt(), 3);
    EXPECT_EQ(column("Tipodocumento").toString(), QStringLiteral("2"));
    EXPECT_EQ(column("Numerodocumento").toString(), QStringLiteral("CA123"));
    EXPECT_EQ(column("data arrivo").toString(), QStringLiteral("di solito a maggio"));
    EXPECT_EQ(column("Familiari2").toString(), QStringLiteral("Mary"));
    // Listed after BIANCHI and shown, the data read back.
    EXPECT_EQ(editor->rowCount(), 2);
    // The new guest sorts after the fixture's guest, so it is listed second and shown at index 1.
    EXPECT_EQ(editor->currentIndex(), 1);
    EXPECT_EQ(editor->value(QStringLiteral("data arrivo")), QStringLiteral("di solito a maggio"));

    // Empty dates and "-Seleziona-" are stored as null and 0.
    const int plain = saveNew({{QStringLiteral("Nominativo"), QStringLiteral("VERDI LUCA")}});
    ASSERT_GT(plain, 0);
    EXPECT_TRUE(data.guestColumn(plain, QStringLiteral("DataNascita")).isNull());
    EXPECT_TRUE(data.guestColumn(plain, QStringLiteral("DataRilascio")).isNull());
    // A new guest saved with only a name stores 0 for Fascia and "0" for Tipodocumento.
    EXPECT_EQ(data.guestColumn(plain, QStringLiteral("Fascia")).toInt(), 0);
    EXPECT_EQ(data.guestColumn(plain, QStringLiteral("Tipodocumento")).toString(),
              QStringLiteral("0"));
}

TEST_F(GuestRegistryTest, ChecksRefuseAndNothingIsWritten) {
    const struct {
        const char* column;
        const char* typed;
        const char* message;
        const char* focus;
    } cases[] = {
        {"Nominativo", "   ", "Dato obbligatorio", "Nominativo"},
        {"CodiceFiscale", "RSSMRA80A01H501V", "Codice fiscale errato", "CodiceFiscale"},
        {"DataNascita", "31/02/1980", "Valore inserito non valido", "DataNascita"},
        {"DataNascita", "13122026", "Data di nascita successiva ad oggi", "DataNascita"},
        {"DataRilascio", "13122026", "Data rilascio successiva ad oggi", "DataRilascio"},
        {"DataRilascio", "01011970", "Data rilascio precedente alla data di nascita",
         "DataRilascio"},
        {"Fascia", "E", "Fascia prezzo non valida: A, B, C o D", "Fascia"},
        {"Tipodocumento", "5-Altro", "Tipo documento non valido", "Tipodocumento"},
        {"Numerodocumento", "AX1", "Indicare il tipo del documento", "Tipodocumento"},
        {"Tipodocumento", "1-Patente", "Indicare il numero del documento", "Numerodocumento"},
    };
    for (const auto& c : cases) {
        // Every case starts from a new record with a valid name and birth date, so only the field
        // under test is wrong. The birth date also gives the issue-date case an earlier date to be
        // checked against.
        editor->add();
        editor->setValue(QStringLiteral("Nominativo"), QStringLiteral("NERI PAOLO"));
        editor->setValue(QStringLiteral("DataNascita"), QStringLiteral("01011980"));
        editor->setValue(QLatin1String(c.column), QLatin1String(c.typed));
        EXPECT_FALSE(editor->save()) << c.column << " " << c.typed;
        const auto messages = data.dialogs.takeMessages();
        // Exactly one message is expected, so the checks stop at the first fault.
        ASSERT_EQ(messages.size(), 1) << c.column << " " << c.typed;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        // The focus goes to the field to mend. A number without a type points at the type, and a
        // type without a number points at the number.
        EXPECT_EQ(editor->takeFocusRequest(), QLatin1String(c.focus));
        EXPECT_EQ(editor->state(), RecordEditor::State::Adding);
        // Cancelling the add writes nothing and leaves the editor browsing for the next case.
        editor->deleteOrCancel();
    }
}

// Only an Italian personal code is checked; a company's code (its VAT
// number) and a foreign guest's code are kept as typed.
TEST_F(GuestRegistryTest, OnlyAPersonalTaxCodeIsChecked) {
    // The check applies only to the sixteen-character codes here. The shorter codes and the one
    // with spaces are accepted and only uppercased. Of each sixteen-character pair, the code with
    // the wrong last character is refused.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"02345670211", true},      // a company's eleven digits
        {"x1234567", true},         // a foreign guest's code
        {"RSSMRA80A01H501", true},  // fifteen characters: not a personal code
        {"DE 123 456 789", true},   // another country's number
        {"RSSMRA80A01H501U", true}, // a personal code with its check letter
        {"RSSMRA80A01H501V", false},
        {"RSSMRA80A01H50MM", true}, // a namesake's code, a letter for a digit
        {"RSSMRA80A01H50MV", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int id = saveNew({{QStringLiteral("Nominativo"), QStringLiteral("OSPITE")},
                                {QStringLiteral("CodiceFiscale"), QLatin1String(c.typed)}});
        const QStringList told = data.dialogs.takeTexts();
        if (c.accepted) {
            ASSERT_GT(id, 0) << told.join(u'|').toStdString();
            // Accepted codes are stored uppercased, so the typed "x1234567" is stored as
            // "X1234567".
            EXPECT_EQ(data.guestColumn(id, QStringLiteral("CodiceFiscale")).toString(),
                      QString::fromLatin1(c.typed).toUpper());
        } else {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(told, QStringList{QStringLiteral("Codice fiscale errato")});
            // The refused add is cancelled so the next case can start a new guest.
            editor->deleteOrCancel();
        }
    }
}

// F5 or F6 in "Codice Conto:" opens the customers as its "..." does; other
// keys are the field's own.
TEST_F(GuestRegistryTest, F5OrF6InTheAccountOpensTheCustomers) {
    const QString account = QStringLiteral("Codconto");
    // The picked answer is queued before the key is pressed, and the account code chosen lands in
    // the field.
    for (const int key : {int(Qt::Key_F5), int(Qt::Key_F6)}) {
        editor->add();
        data.dialogs.answerPick(QStringLiteral("01040007"), QStringLiteral("HOTEL SPA"));
        EXPECT_TRUE(editor->keyPressed(account, key));
        const QList<PickRequest> asked = data.dialogs.takePickRequests();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].kind, PickerKind::AccountSearch);
        EXPECT_EQ(asked[0].accountKind, AccountSearchKind::Customers);
        EXPECT_EQ(editor->value(account), QStringLiteral("01040007"));
        editor->deleteOrCancel();
    }
    editor->add();
    // F7 is not handled there and F5 means nothing in the name field, so both return false and
    // open no picker.
    EXPECT_FALSE(editor->keyPressed(account, Qt::Key_F7));
    EXPECT_FALSE(editor->keyPressed(QStringLiteral("Nominativo"), Qt::Key_F5));
    EXPECT_TRUE(data.dialogs.takePickRequests().isEmpty());
    // While browsing the fields take nothing.
    editor->deleteOrCancel();
    // While browsing, the key is still reported as handled, but no picker is opened.
    EXPECT_TRUE(editor->keyPressed(account, Qt::Key_F5));
    EXPECT_TRUE(data.dialogs.takePickRequests().isEmpty());
}

// The town search, from the town typed, fills town, province and postcode.
TEST_F(GuestRegistryTest, TheTownSearchFillsTownProvinceAndPostcode) {
    editor->add();
    editor->setValue(QStringLiteral("Citta"), QStringLiteral("san gio"));
    // The answer carries town, province and postcode separated by "|". The town's apostrophe
    // becomes a backquote and the province is uppercased, as on save.
    data.dialogs.answerPick(QStringLiteral("SAN GIOVANNI D'ASSO|si|53020"));
    editor->pickInto(QStringLiteral("Citta"));
    const QList<PickRequest> asked = data.dialogs.takePickRequests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, PickerKind::TownSearch);
    EXPECT_EQ(asked[0].argument, QStringLiteral("san gio"));
    EXPECT_EQ(editor->value(QStringLiteral("Citta")), QStringLiteral("SAN GIOVANNI D`ASSO"));
    EXPECT_EQ(editor->value(QStringLiteral("Provincia")), QStringLiteral("SI"));
    EXPECT_EQ(editor->value(QStringLiteral("Cap")), QStringLiteral("53020"));
    // Nothing chosen: the fields stay.
    data.dialogs.answerPick(QString());
    editor->pickInto(QStringLiteral("Citta"));
    EXPECT_EQ(editor->value(QStringLiteral("Cap")), QStringLiteral("53020"));
    editor->setValue(QStringLiteral("Nominativo"), QStringLiteral("VERDI ANNA"));
    ASSERT_TRUE(editor->save());
    const int id = editor->currentKey().toInt();
    EXPECT_EQ(data.guestColumn(id, QStringLiteral("Citta")).toString(),
              QStringLiteral("SAN GIOVANNI D`ASSO"));
    EXPECT_EQ(data.guestColumn(id, QStringLiteral("Provincia")).toString(), QStringLiteral("SI"));
    EXPECT_EQ(data.guestColumn(id, QStringLiteral("Cap")).toString(), QStringLiteral("53020"));
}

// The data the police report needs: codes of the portal's tables, each with
// its description; a birth municipality gives its province and Italy.
TEST_F(GuestRegistryTest, PoliceDataIsSavedAsCodesAndReadBack) {
    test::TableFiles files;
    // The police tables are loaded so that the codes typed below can be found and described.
    files.importBoth(data.db());
    // The sex is typed as its list text and stored as the number 2. The document type is typed in
    // lower case and stored uppercased. The birth state typed is a foreign one but is stored as
    // hotel::police::kItaly, because a birth municipality is given.
    const int id = saveNew({{QStringLiteral("Nominativo"), QStringLiteral("ROSSI ANNA")},
                            {QStringLiteral("Sesso"), QStringLiteral("2 - Femmina")},
                            {QStringLiteral("ComuneNascita"), QStringLiteral("405058091")},
                            {QStringLiteral("StatoNascita"), QStringLiteral("100000216")},
                            {QStringLiteral("CodCittadinanza"), QStringLiteral("100000100")},
                            {QStringLiteral("ComuneResidenza"), QStringLiteral("403015146")},
                            {QStringLiteral("StatoResidenza"), QStringLiteral("100000100")},
                            {QStringLiteral("CodTipoDocumento"), QStringLiteral("pasor")},
                            {QStringLiteral("Numerodocumento"), QStringLiteral("C4X9KL2M1")},
                            {QStringLiteral("LuogoRilascio"), QStringLiteral("100000216")}});
    ASSERT_GT(id, 0) << data.dialogs.takeTexts().join(u'|').toStdString();
    const struct {
        const char* column;
        QVariant stored;
        const char* description;
    } cases[] = {
        {"Sesso", 2, ""},
        {"ComuneNascita", QStringLiteral("405058091"), "ROMA (RM)"},
        {"ProvinciaNascita", QStringLiteral("RM"), ""},
        {"StatoNascita", hotel::police::kItaly, "ITALIA"}, // the municipality's state
        {"CodCittadinanza", QStringLiteral("100000100"), "ITALIA"},
        {"ComuneResidenza", QStringLiteral("403015146"), "MILANO (MI)"},
        {"StatoResidenza", QStringLiteral("100000100"), "ITALIA"},
        {"CodTipoDocumento", QStringLiteral("PASOR"), "PASSAPORTO ORDINARIO"},
        {"LuogoRilascio", QStringLiteral("100000216"), "GERMANIA"},
    };
    // Reloading and showing the record makes the descriptions come from the stored codes rather
    // than from what was typed.
    editor->load();
    ASSERT_TRUE(editor->showKey(id));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QLatin1String(c.column);
        // Both sides are compared as text, so the stored integer 2 and the text codes are checked
        // alike.
        EXPECT_EQ(data.guestColumn(id, column).toString(), c.stored.toString());
        EXPECT_EQ(editor->description(column), QString::fromUtf8(c.description));
    }
    EXPECT_EQ(editor->value(QStringLiteral("Sesso")), QStringLiteral("2 - Femmina"));
}

TEST_F(GuestRegistryTest, PoliceCodesMustBeOfTheirTable) {
    test::TableFiles files;
    files.importBoth(data.db());
    const struct {
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"ComuneNascita", "100000216", "Comune non presente in tabella"}, // a state
        {"ComuneResidenza", "999999999", "Comune non presente in tabella"},
        {"StatoNascita", "405058091", "Stato non presente in tabella"}, // a municipality
        {"CodCittadinanza", "ITALIA", "Stato non presente in tabella"},
        {"StatoResidenza", "1", "Stato non presente in tabella"},
        {"LuogoRilascio", "999999999", "Luogo non presente in tabella"},
        {"CodTipoDocumento", "CI", "Tipo documento non presente in tabella"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(saveNew({{QStringLiteral("Nominativo"), QStringLiteral("NERI PAOLO")},
                           {QLatin1String(c.column), QLatin1String(c.typed)}}),
                  0);
        EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(editor->takeFocusRequest(), QLatin1String(c.column));
        editor->deleteOrCancel();
    }
    EXPECT_EQ(guests(), 2);
    // The portal's document type is a kind of document: it wants its number,
    // and a number with it needs no other kind.
    EXPECT_EQ(saveNew({{QStringLiteral("Nominativo"), QStringLiteral("NERI PAOLO")},
                       {QStringLiteral("CodTipoDocumento"), QStringLiteral("PASOR")}}),
              0);
    // The portal's document type counts as a document type, so it also asks for a number and puts
    // the focus there.
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Indicare il numero del documento")});
    EXPECT_EQ(editor->takeFocusRequest(), QStringLiteral("Numerodocumento"));
    // The refused save left the editor adding, so typing the number and saving again completes the
    // same record.
    editor->setValue(QStringLiteral("Numerodocumento"), QStringLiteral("YA1234567"));
    EXPECT_TRUE(editor->save()) << data.dialogs.takeTexts().join(u'|').toStdString();
}

// The pickers search for what the field holds; a birth municipality chosen
// fills its province and the state.
TEST_F(GuestRegistryTest, APoliceCodeIsPickedFromWhatTheFieldHolds) {
    test::TableFiles files;
    files.importBoth(data.db());
    const struct {
        const char* column;
        LookupKind lookup;
    } cases[] = {
        {"ComuneNascita", hotel::police::kMunicipalityLookup},
        {"StatoNascita", hotel::police::kStateLookup},
        {"CodCittadinanza", hotel::police::kStateLookup},
        {"ComuneResidenza", hotel::police::kMunicipalityLookup},
        {"StatoResidenza", hotel::police::kStateLookup},
        {"CodTipoDocumento", hotel::police::kDocumentTypeLookup},
        {"LuogoRilascio", hotel::police::kPlaceLookup},
    };
    // A single add serves every case. Each field holds "ROM", F5 must open that field's own lookup
    // with "ROM" as its search, and the empty answer chooses nothing.
    editor->add();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        editor->setValue(QLatin1String(c.column), QStringLiteral("ROM"));
        data.dialogs.answerPick(QString());
        EXPECT_TRUE(editor->keyPressed(QLatin1String(c.column), Qt::Key_F5));
        const QList<PickRequest> asked = data.dialogs.takePickRequests();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].lookupKind, c.lookup);
        EXPECT_EQ(asked[0].argument, QStringLiteral("ROM"));
        editor->setValue(QLatin1String(c.column), QString());
    }
    // Choosing a birth municipality also fills its province and sets the birth state to
    // hotel::police::kItaly, without any message.
    data.dialogs.answerPick(QStringLiteral("403015146"), QStringLiteral("MILANO"));
    editor->pickInto(QStringLiteral("ComuneNascita"));
    EXPECT_EQ(editor->value(QStringLiteral("ComuneNascita")), QStringLiteral("403015146"));
    EXPECT_EQ(editor->value(QStringLiteral("ProvinciaNascita")), QStringLiteral("MI"));
    EXPECT_EQ(editor->value(QStringLiteral("StatoNascita")), hotel::police::kItaly);
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());
}

TEST_F(GuestRegistryTest, FindUsesTheGuestSearchAndDeleteAsks) {
    // The list is reloaded so that the guest just added can be found and shown.
    const int rossi = data.guest(QStringLiteral("ROSSI MARIO"));
    editor->load();
    // The callback checks that find opens the guest search and returns the chosen id as if the
    // user had picked it.
    data.dialogs.answerScreen([rossi](const ScreenRequest& request) {
        EXPECT_TRUE(request.is<GuestSearchRequest>()) << request.name();
        return ScreenResult{true, {{QStringLiteral("id"), rossi}}};
    });
    editor->find();
    EXPECT_EQ(editor->code(), QString::number(rossi));
    // A guest deleted meanwhile by another workstation is told by its id.
    data.db().execute(QStringLiteral("DELETE FROM albergo_clienti WHERE id = ?"), {bianchi});
    data.dialogs.answerScreen([this](const ScreenRequest&) {
        return ScreenResult{true, {{QStringLiteral("id"), bianchi}}};
    });
    editor->find();
    EXPECT_EQ(
        data.dialogs.takeTexts(),
        QStringList{QString::number(bianchi) + QStringLiteral("Non riesco a leggere record ")});
    // Cancelled: nothing moves, nothing is told.
    data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
    editor->find();
    EXPECT_EQ(editor->code(), QString::number(rossi));
    // The requests from the three searches are discarded before the delete.
    data.dialogs.takeScreenRequests();

    // The confirmation is answered yes in advance. deleteOrCancel while browsing asks once and
    // then deletes the shown guest, whose name then reads as null.
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio cancellare questo record ?")});
    EXPECT_TRUE(data.guestColumn(rossi, QStringLiteral("Nominativo")).isNull());
}

} // namespace
} // namespace velmora
