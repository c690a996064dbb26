/*
 * Tests the dish editor screen, the article helpers it uses (nextCode, lookup, setOnMenu) and
 * jumpTo. The fixture sets two run parameters, adds category PRI and two articles, 0000041 of kind
 * 99 and SUPPL of kind 3, then loads a RecordEditor over the dish screen. Each test drives the
 * editor through add, modify, save, delete and move calls, answers the scripted dialogs, and reads
 * the articoli table back to check what was stored. The checks cover generated codes and defaults,
 * the save checks and their messages, discounts and the loyalty offer, sale by weight, deletion
 * refusals, and a menu flag changed by another screen while the editor is open.
 */
#include "dishes/article_store.h"
#include "dishes/dish_editor_screen.h"
#include "frame/database.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class DishEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new dish takes its default VAT code and unit from these texts: the test expects ALIVA
        // "10" and UNMIS "NR", not the whole parameter strings.
        data.run.parameters.PARDescrizione1 = QStringLiteral("10  IVA");
        data.run.parameters.PARDescrizione2 = QStringLiteral("NRX");
        db().insertRecord(QStringLiteral("risto_categ"),
                          {{QStringLiteral("codice"), QStringLiteral("PRI")},
                           {QStringLiteral("descrizione"), QStringLiteral("PRIMI")}});
        dish("0000041", "CARBONARA", 99);
        dish("SUPPL", "SUPPLI'", 3);
        editor.emplace(data.run, dishEditorScreen(data.run));
        editor->load();
    }
    // Each helper dish has category PRI, VAT 10, unit NR and price 9.5, so only the code,
    // description and article kind differ between rows.
    void dish(const char* code, const char* description, int kind) {
        db().insertRecord(QStringLiteral("Articoli"),
                          {{QStringLiteral("CODART"), QLatin1String(code)},
                           {QStringLiteral("DESART"), QString::fromUtf8(description)},
                           {QStringLiteral("CATMERCE"), QStringLiteral("PRI")},
                           {QStringLiteral("ALIVA"), QStringLiteral("10")},
                           {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                           {QStringLiteral("PREZZO1"), QStringLiteral("9.5")},
                           {QStringLiteral("TIPOART"), kind}});
    }
    // A new dish with every required field given.
    void startNewDish() {
        // add() fills in a generated code and the default VAT and unit, so the description and
        // category set next are all a save needs.
        editor->add();
        editor->setValue(QStringLiteral("DESART"), QStringLiteral("amatriciana"));
        editor->setValue(QStringLiteral("CATMERCE"), QStringLiteral("pri"));
    }
    // The column name is joined into the SQL text while the code is passed as a bound value, so
    // only literal column names from the tests belong here.
    QString column(const char* code, const char* name) {
        return db().selectValue(QStringLiteral("SELECT ") + QLatin1String(name) +
                                    QStringLiteral(" FROM articoli WHERE codart = ?"),
                                {QLatin1String(code)});
    }
    Database& db() { return data.db(); }

    test::SchemaDatabase data;
    std::optional<RecordEditor> editor;
};

TEST_F(DishEditorTest, CodesAreGeneratedAfterTheLastOne) {
    test::SchemaDatabase empty;
    // An empty table yields 0000001 even at width 0; with 0000041 present the next number is 42,
    // and the width argument sets the result's length, 7 characters at 6 and 5 at 4.
    EXPECT_EQ(articles::nextCode(empty.db(), QStringLiteral("0"), 0), QStringLiteral("0000001"));
    EXPECT_EQ(articles::nextCode(db(), QStringLiteral("0"), 6), QStringLiteral("0000042"));
    EXPECT_EQ(articles::nextCode(db(), QStringLiteral("0"), 4), QStringLiteral("00042"));

    // SUPPL has no number in it and does not raise the sequence, so the new dish gets 0000042
    // after 0000041.
    startNewDish();
    EXPECT_EQ(editor->code(), QStringLiteral("0000042"));
    EXPECT_EQ(editor->value(QStringLiteral("ALIVA")), QStringLiteral("10"));
    EXPECT_EQ(editor->value(QStringLiteral("UNMIS")), QStringLiteral("NR"));
    ASSERT_TRUE(editor->save());
    // The type is never set here, yet the saved row has kind 99.
    EXPECT_EQ(column("0000042", "tipoart"), QStringLiteral("99"));
    EXPECT_EQ(column("0000042", "catmerce"), QStringLiteral("PRI"));
    EXPECT_EQ(
        SqlDialect::toDate(db().selectRow(QStringLiteral("SELECT datainsvar FROM articoli WHERE "
                                                         "codart = '0000042'"))
                               ->value(0)),
        QDate(2026, 12, 12));
    // The half price is left empty and is read back as zero.
    EXPECT_EQ(Decimal::fromVariant(column("0000042", "prezzo2")), Decimal(0));
}

TEST_F(DishEditorTest, SaveChecksComeInTheirOrder) {
    // F99 exists only as a supplier article code, yet it still blocks its use as a dish code.
    db().execute(QStringLiteral("INSERT INTO artforn (\"codice per fornitore\") VALUES (?)"),
                 {QStringLiteral("F99")});
    db().insertRecord(QStringLiteral("Articoli"),
                      {{QStringLiteral("CODART"), QStringLiteral("BIBITA")},
                       {QStringLiteral("CODEAN"), QStringLiteral("8001234")}});
    // Each case holds the column to break, the value that breaks it, the expected message and the
    // field that should get focus.
    const struct {
        const char* column;
        const char* value;
        const char* message;
        const char* focus;
    } cases[] = {
        {"CODART", "0000041", "Codice già esistente o esistente come articolo fornitore", "CODART"},
        {"CODART", "F99", "Codice già esistente o esistente come articolo fornitore", "CODART"},
        {"DESART", "", "Impossibile registrare manca descrizione ", "DESART"},
        {"ALIVA", "", "Impossibile registrare manca codice IVA ", "ALIVA"},
        {"UNMIS", " ", "Impossibile registrare manca unita di misura ", "UNMIS"},
        {"CATMERCE", "", "Impossibile registrare manca categoria merceologica ", "CATMERCE"},
        {"CODEAN", "8001234", "Codica a barre già assegnato per un altro articolo", "CODEAN"},
        {"CODART", "", "Codice articolo non indicato", "CODART"},
        {"SCONTO", "100,5", "Sconto non valido", "SCONTO"},
        {"SCONTOA3", "-1", "Sconto non valido", "SCONTOA3"},
        {"SCONTOB10", "101", "Sconto non valido", "SCONTOB10"},
        {"SCONTOB4", "5", "Sconto non valido", "SCONTOB4"}, // a second discount needs the first
        {"TIPOART", "", "Non indicato il tipo di piatto", "TIPOART"},
    };
    // Every case starts from a valid new dish and breaks one field, so exactly one message and one
    // focus request are expected.
    for (const auto& c : cases) {
        startNewDish();
        // The code is not set through setValue but through setCode.
        if (QLatin1String(c.column) == QLatin1String("CODART")) {
            editor->setCode(QLatin1String(c.value));
        } else {
            editor->setValue(QLatin1String(c.column), QLatin1String(c.value));
        }
        EXPECT_FALSE(editor->save()) << c.message;
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1) << c.message;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(editor->takeFocusRequest(), QLatin1String(c.focus));
        // A refused save leaves the editor adding, so deleteOrCancel below cancels the new record
        // instead of deleting anything.
        EXPECT_EQ(editor->state(), RecordEditor::State::Adding);
        editor->deleteOrCancel();
    }
}

TEST_F(DishEditorTest, DiscountsTypeAndSecondGoodsGroupAreSaved) {
    db().insertRecord(QStringLiteral("multicodici"),
                      {{QStringLiteral("GRUPPO"), QStringLiteral("GM2")},
                       {QStringLiteral("CODICE"), QStringLiteral("VEG")},
                       {QStringLiteral("DESCRIZIONE"), QStringLiteral("VEGETARIANI")}});
    // GM2 is checked against the multicodici rows of group GM2, so the VEG row added above is what
    // lets "veg" pass.
    startNewDish();
    // On a new dish the type field shows the kind code followed by its label.
    EXPECT_EQ(editor->value(QStringLiteral("TIPOART")), QStringLiteral("99 Piatto del ristorante"));
    editor->setValue(QStringLiteral("SCONTOA2"), QStringLiteral("10"));
    // The comma decimal "5,5" is stored as 5.5, as the check below shows.
    editor->setValue(QStringLiteral("SCONTOB2"), QStringLiteral("5,5"));
    editor->setValue(QStringLiteral("GM2"), QStringLiteral("veg"));
    editor->fieldLeft(QStringLiteral("GM2"));
    EXPECT_EQ(editor->description(QStringLiteral("GM2")), QStringLiteral("VEGETARIANI"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(column("0000042", "gm2"), QStringLiteral("VEG"));
    EXPECT_EQ(Decimal::fromVariant(column("0000042", "scontob2")),
              *Decimal::parse(QStringLiteral("5.5")));
    EXPECT_EQ(column("0000042", "tipoart"), QStringLiteral("99"));
    // A row of another article kind shows its kind and becomes a dish when saved.
    editor->moveTo(2);
    ASSERT_EQ(editor->code(), QStringLiteral("SUPPL"));
    EXPECT_EQ(editor->value(QStringLiteral("TIPOART")), QStringLiteral("3"));
}

TEST_F(DishEditorTest, TheLoyaltyPriceNeedsPriceAndAValidPeriod) {
    // Each case leaves one part of the offer missing or wrong; the period fields take four-digit
    // day-month texts.
    const struct {
        const char* price;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {{"", "0101", "3101", "Prezzo Fidelity non indicato"},
                 {"8", "", "3101", "Periodo Validità non Fidelity non indicato"},
                 {"8", "0101", "31022026", "Periodo Validità non Fidelity non indicato"},
                 {"8", "0201", "0101", "Periodo Validità non Fidelity non valido"}};
    for (const auto& c : cases) {
        startNewDish();
        editor->setChecked(QStringLiteral("OFFERTATIPO"), true);
        editor->setValue(QStringLiteral("OFFERTAPREZZO"), QLatin1String(c.price));
        editor->setValue(QStringLiteral("OFFERTAINIZIO"), QLatin1String(c.from));
        editor->setValue(QStringLiteral("OFFERTAFINE"), QLatin1String(c.to));
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(data.dialogs.takeTexts(), QStringList{QString::fromUtf8(c.message)});
        editor->deleteOrCancel();
    }
    // A full offer saves, with the type stored as F and "8,50" as 8.5.
    startNewDish();
    editor->setChecked(QStringLiteral("OFFERTATIPO"), true);
    editor->setValue(QStringLiteral("OFFERTAPREZZO"), QStringLiteral("8,50"));
    editor->setValue(QStringLiteral("OFFERTAINIZIO"), QStringLiteral("0101"));
    editor->setValue(QStringLiteral("OFFERTAFINE"), QStringLiteral("3112"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(column("0000042", "offertatipo"), QStringLiteral("F"));
    EXPECT_EQ(Decimal::fromVariant(column("0000042", "offertaprezzo")),
              *Decimal::parse(QStringLiteral("8.5")));
}

TEST_F(DishEditorTest, WeightDishesAreLumpSumsAndEverySaveMakesADish) {
    // Row "SUPPL" had kind 3: saving makes it a dish, and by weight forces "FO".
    editor->moveTo(1);
    ASSERT_EQ(editor->code(), QStringLiteral("SUPPL"));
    editor->modify();
    editor->setChecked(QStringLiteral("CHKVENDITAAPESO"), true);
    // Leaving the by-weight checkbox sets the unit to FO at once.
    editor->fieldLeft(QStringLiteral("CHKVENDITAAPESO"));
    EXPECT_EQ(editor->value(QStringLiteral("UNMIS")), QStringLiteral("FO"));
    // The unit typed after that is not what is saved: with sale by weight on, the stored unit is
    // still FO.
    editor->setValue(QStringLiteral("UNMIS"), QStringLiteral("KG"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(column("SUPPL", "unmis"), QStringLiteral("FO"));
    EXPECT_EQ(column("SUPPL", "tipoart"), QStringLiteral("99"));
    // The price did not change: the change date stays empty.
    EXPECT_EQ(column("SUPPL", "datainsvar"), QString());
    editor->modify();
    editor->setValue(QStringLiteral("PREZZO1"), QStringLiteral("10"));
    ASSERT_TRUE(editor->save());
    EXPECT_FALSE(column("SUPPL", "datainsvar").isEmpty());
}

TEST_F(DishEditorTest, LeavingTheCodeRefusesTakenCodes) {
    db().execute(QStringLiteral("INSERT INTO artforn (\"codice per fornitore\") VALUES (?)"),
                 {QStringLiteral("F99")});
    startNewDish();
    // The lowercase code matches the supplier code F99, so the check ignores case.
    editor->setCode(QStringLiteral("f99"));
    EXPECT_FALSE(editor->codeLeft());
    EXPECT_EQ(
        data.dialogs.takeTexts(),
        QStringList{QStringLiteral(
            "Questo codice è già utilizzato come codice nei multicodici o codici dei fornitori")});
    // After the supplier-code refusal the editor is still adding.
    EXPECT_EQ(editor->state(), RecordEditor::State::Adding);
    editor->setCode(QStringLiteral("0000041"));
    EXPECT_FALSE(editor->codeLeft());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Codice indicato già esistente")});
    // A code that an article already has gives a different message, and the editor leaves adding
    // for browse.
    EXPECT_EQ(editor->state(), RecordEditor::State::Browse);
}

TEST_F(DishEditorTest, DeletingRefusesSettingAndBillDishes) {
    // This configuration row names 0000041 as a parameter value, which blocks deleting that dish.
    db().insertRecord(QStringLiteral("Configurazione"),
                      {{QStringLiteral("COMANDO"), QStringLiteral("RISTO")},
                       {QStringLiteral("CODICE"), QStringLiteral("CODCOPERTO")},
                       {QStringLiteral("PARAMETRO"), QStringLiteral("0000041")}});
    db().insertRecord(
        QStringLiteral("risto_contiriga"),
        {{QStringLiteral("idtesta"), 1}, {QStringLiteral("codart"), QStringLiteral("SUPPL")}});
    // The stock row for SUPPL does not block deletion; it only checks that deleting the dish also
    // removes it.
    db().insertRecord(QStringLiteral("GIACENZE"),
                      {{QStringLiteral("CODART"), QStringLiteral("SUPPL")}});
    // The editor starts on 0000041, so this first delete meets the configuration refusal.
    editor->deleteOrCancel();
    auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Non puoi cancellare il codice è collegato nella configurazione "));
    editor->moveTo(1);
    // SUPPL appears in a bill row, so it is refused with its own message and title.
    editor->deleteOrCancel();
    messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral(
                  "L'articolo è stato movimentato nell' anno. Non è possibile eliminarlo !!!"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!!!"));

    db().execute(QStringLiteral("DELETE FROM risto_contiriga"));
    data.dialogs.answerAsk(true);
    // With the bill row gone the only question is the confirmation answered yes; the article and
    // its stock rows are removed and the editor moves to 0000041.
    editor->deleteOrCancel();
    EXPECT_EQ(
        db().selectValue(QStringLiteral("SELECT count(*) FROM articoli WHERE codart = 'SUPPL'")),
        QStringLiteral("0"));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT count(*) FROM giacenze")),
              QStringLiteral("0"));
    EXPECT_EQ(editor->code(), QStringLiteral("0000041"));
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
}

TEST_F(DishEditorTest, JumpAndArticleLookup) {
    db().execute(QStringLiteral("UPDATE articoli SET codean = '8000' WHERE codart = '0000041'"));
    // The barcode is changed behind the editor, so it is reloaded before jumpTo searches it.
    editor->load();
    // "sup" matches the start of code SUPPL regardless of case, at row 1; "8000" finds 0000041 by
    // its barcode at row 0.
    EXPECT_EQ(jumpTo(*editor, QStringLiteral("sup")), 1);
    EXPECT_EQ(jumpTo(*editor, QStringLiteral("8000")), 0);
    // No match returns -1 and leaves row 0, reached by the barcode jump, as the current record.
    EXPECT_EQ(jumpTo(*editor, QStringLiteral("zzz")), -1);
    EXPECT_EQ(editor->code(), QStringLiteral("0000041"));

    const auto found = articles::lookup(db(), QStringLiteral("0000041"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Desart, QStringLiteral("CARBONARA"));
    // prezzo[0] holds the PREZZO1 value, 9.5.
    EXPECT_EQ(found->prezzo[0], *Decimal::parse(QStringLiteral("9.5")));
    EXPECT_FALSE(articles::lookup(db(), QStringLiteral("NESSUNO")).has_value());
}

// The dish search puts a dish on the menu while the dish editor shows it:
// the editor's save must not take the dish off again with what it still shows.
TEST_F(DishEditorTest, TheMenuSwitchOfTheSearchIsNotUndoneByAnOpenEditor) {
    // setOnMenu writes 0000041's menu flag while the editor holds unsaved changes to the same row.
    ASSERT_EQ(editor->code(), QStringLiteral("0000041"));
    editor->modify();
    editor->setValue(QStringLiteral("NOTE"), QStringLiteral("piccante"));
    articles::setOnMenu(db(), QStringLiteral("0000041"), true);
    // The save is refused with one message, and the editor then shows the flag as set, the value
    // now in the table.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(data.dialogs.takeMessages().size(), 1);
    EXPECT_TRUE(editor->checked(QStringLiteral("FLG_ATTIVOWEB")));
    editor->modify();
    editor->setValue(QStringLiteral("NOTE"), QStringLiteral("piccante"));
    // Redoing the edit over the reloaded row saves the note uppercased and keeps the flag on.
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(column("0000041", "note"), QStringLiteral("PICCANTE"));
    EXPECT_TRUE(QVariant(column("0000041", "flg_attivoweb")).toBool());

    // Renaming the dish moves its key: it is read back under the new code.
    editor->modify();
    // Changing the code of an existing dish renames its key: the note moves to 0000050 and nothing
    // is left under 0000041.
    editor->setCode(QStringLiteral("0000050"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(editor->code(), QStringLiteral("0000050"));
    EXPECT_EQ(column("0000050", "note"), QStringLiteral("PICCANTE"));
    EXPECT_TRUE(column("0000041", "note").isEmpty());
}

} // namespace
} // namespace velmora
