/*
 * Tests the payment-type editor built from paymentTypeScreen's definition and driven through
 * RecordEditor. SetUp loads the editor and starts a new record with valid required values. Each
 * test then leaves single fields to trigger their checks, saves, deletes or picks values through
 * the fixture's dialogs, and reads the stored rows back with SQL. Further tests cover invoice
 * codes that are stored but missing from the choice lists, and how those lists are read from a
 * file in the shared folder.
 */
#include "frame/database.h"
#include "restaurant/payment_type_screen.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The editor sits in an optional because it can only be built once data.run exists, and it is
// created in SetUp.
class PaymentTypeTest : public ::testing::Test {
protected:
    // SetUp leaves the editor adding a complete record, with the code and values typed in lower
    // case. Save stores them upper-cased, as the later queries on 'BON' and "B" show.
    void SetUp() override {
        editor.emplace(data.run, paymentTypeScreen(data.run));
        editor->load();
        editor->add();
        editor->setCode(QStringLiteral("bon"));
        editor->setValue(QStringLiteral("descrizione"), QStringLiteral("bonifico"));
        editor->setValue(QStringLiteral("TipoPagamento"), QStringLiteral("b"));
        editor->setValue(QStringLiteral("Scadenza"), QStringLiteral("d"));
        editor->setValue(QStringLiteral("NumeroScadenza"), QStringLiteral("1"));
    }
    // Leaves a field after typing a value; returns the message shown, if any.
    QString leave(const char* column, const char* typed) {
        // fieldLeft reports whether the value was kept. The helper expects it to be kept exactly
        // when no text was shown, and returns the first text shown, or an empty string if there
        // was none.
        editor->setValue(QLatin1String(column), QString::fromUtf8(typed));
        const bool kept = editor->fieldLeft(QLatin1String(column));
        const QStringList texts = data.dialogs.takeTexts();
        EXPECT_EQ(kept, texts.isEmpty()) << column << "=" << typed;
        return texts.value(0);
    }

    test::SchemaDatabase data;
    std::optional<RecordEditor> editor;
};

TEST_F(PaymentTypeTest, FieldChecks) {
    const struct {
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"GiornoScadFisso", "32", "Attenzione ! Deve essere compreso tra 0 e 31"},
        {"GiornoScadFisso", "31", ""},
        {"PrimoEsluso", "13", "Attenzione ! Deve essere compreso tra 0 e 12"},
        {"Secondoescluso", "13", "Attenzione ! Deve essere compreso tra 0 e 12"},
        {"Scadenza", "X", "ATTENZIONE ! In questo campo può inserire soltanto i caratteri : DF"},
        {"Scadenza", "f", ""},
        {"TipoPagamento", "Z",
         "ATTENZIONE ! In questo campo può inserire soltanto i caratteri : RTBCOAP"},
        {"TipoPagamento", "b", ""},
        {"NumeroScadenza", "0", "Devi specificare almeno una rata perchè il pagamento sia valido"},
        {"NumeroScadenza", "", "Devi specificare almeno una rata perchè il pagamento sia valido"},
    };
    // All cases run on one editor in order, so each accepted value stays in place for the cases
    // after it.
    for (const auto& c : cases) {
        EXPECT_EQ(leave(c.column, c.typed), QString::fromUtf8(c.message))
            << c.column << "=" << c.typed;
    }
    // Cash may have no instalments.
    leave("TipoPagamento", "C");
    EXPECT_EQ(leave("NumeroScadenza", "0"), QString());
}

TEST_F(PaymentTypeTest, TheAdvanceAccountMustBeACashOrBankAccount) {
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("rifconto"), QStringLiteral("01020001")},
                            {QStringLiteral("RagSoc"), QStringLiteral("BANCA")}});
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("rifconto"), QStringLiteral("02010001")},
                            {QStringLiteral("RagSoc"), QStringLiteral("CLIENTE")}});
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"01020001", "01020001"}, {"02010001", ""}, {"01029999", ""}, {"", ""}};
    // Only the first code is kept. An account that exists but is not a cash or bank account, a
    // code with no account, and an empty entry all leave the field empty.
    for (const auto& c : cases) {
        leave("codconto", c.typed);
        EXPECT_EQ(editor->value(QStringLiteral("codconto")), QLatin1String(c.kept)) << c.typed;
    }
}

TEST_F(PaymentTypeTest, SavingAndDeleting) {
    // Every required field, missing or not valid, is named by the same message.
    const struct {
        const char* column;
        const char* typed;
    } required[] = {{"descrizione", ""}, {"TipoPagamento", ""}, {"TipoPagamento", "Z"},
                    {"Scadenza", ""},    {"Scadenza", "X"},     {"NumeroScadenza", "0"}};
    // Each case spoils one field, expects a single refusal with focus on that column, and then
    // puts the old value back, so the next case tests only its own field.
    for (const auto& r : required) {
        const QString kept = editor->value(QLatin1String(r.column));
        editor->setValue(QLatin1String(r.column), QLatin1String(r.typed));
        EXPECT_FALSE(editor->save()) << r.column;
        const auto messages = data.dialogs.takeMessages();
        ASSERT_EQ(messages.size(), 1) << r.column;
        EXPECT_EQ(messages[0].text, QStringLiteral("Dato obbligatorio non inserito o non valido"));
        EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
        EXPECT_EQ(editor->takeFocusRequest(), QLatin1String(r.column));
        editor->setValue(QLatin1String(r.column), kept);
    }
    editor->setValue(QStringLiteral("descrizione"), QStringLiteral("bonifico"));
    // The comma decimal "2,5" is stored as 2.5. The query multiplies it by 10 and casts to an
    // integer, so 25 is compared without depending on how a float is turned into text.
    editor->setValue(QStringLiteral("ScontoPraticato"), QStringLiteral("2,5"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(data.db().selectPair(
                  QStringLiteral("SELECT tipopagamento, sconto_text FROM (SELECT tipopagamento, "
                                 "CAST(scontopraticato * 10 AS INTEGER) AS sconto_text "
                                 "FROM pagamenti WHERE codice = 'BON') x")),
              QStringLiteral("B|25"));

    // A movement that refers to BON blocks the delete and shows a message instead of asking.
    data.db().insertRecord(
        QStringLiteral("movcon"),
        {{QStringLiteral("Numreg"), 1}, {QStringLiteral("TIPOPAG"), QStringLiteral("BON")}});
    editor->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral(
                  "Impossibile eliminare! Esistono movimenti contabili con questo codice")});
    data.db().execute(QStringLiteral("DELETE FROM movcon"));
    // Confirms the deletion question. Once the movement is gone, the record is removed.
    data.dialogs.answerAsk(true);
    editor->deleteOrCancel();
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM pagamenti")),
              QStringLiteral("0"));
    EXPECT_EQ(data.dialogs.takeTexts().size(), 1); // the table is empty now
}

// A stored electronic-invoice code that the list does not hold (the list file
// is missing, or the code was stored in another case) is shown and kept.
TEST_F(PaymentTypeTest, StoredInvoiceCodesOutsideTheListAreKept) {
    editor->deleteOrCancel();
    data.db().insertRecord(QStringLiteral("pagamenti"),
                           {{QStringLiteral("codice"), QStringLiteral("RB")},
                            {QStringLiteral("descrizione"), QStringLiteral("RIBA")},
                            {QStringLiteral("TipoPagamento"), QStringLiteral("R")},
                            {QStringLiteral("Scadenza"), QStringLiteral("F")},
                            {QStringLiteral("NumeroScadenza"), 1},
                            {QStringLiteral("FatturaPAModalita"), QStringLiteral("MP12")},
                            {QStringLiteral("FatturaPACondizione"), QStringLiteral("tp02")}});
    // Replaces the condition choices with entries that start with a code. The stored "tp02" is
    // shown as "TP02 completo" even though its case differs, while "MP12", which has no matching
    // choice, is shown as stored.
    EditorDefinition definition = paymentTypeScreen(data.run);
    for (EditorField& f : definition.fields) {
        if (f.column == QLatin1String("FatturaPACondizione")) {
            f.choices = {QString(), QStringLiteral("TP01 a rate"), QStringLiteral("TP02 completo")};
        }
    }
    RecordEditor types(data.run, definition);
    types.load();
    ASSERT_EQ(types.code(), QStringLiteral("RB"));
    EXPECT_EQ(types.value(QStringLiteral("FatturaPAModalita")), QStringLiteral("MP12"));
    EXPECT_EQ(types.value(QStringLiteral("FatturaPACondizione")), QStringLiteral("TP02 completo"));
    // After an unrelated change, save writes back only the upper-case code of the shown choice,
    // and keeps the value that is outside the list unchanged.
    types.modify();
    types.setValue(QStringLiteral("DESAGG1"), QStringLiteral("nota"));
    ASSERT_TRUE(types.save());
    EXPECT_EQ(
        data.db().selectPair(QStringLiteral(
            "SELECT FatturaPAModalita, FatturaPACondizione FROM pagamenti WHERE codice = 'RB'")),
        QStringLiteral("MP12|TP02"));
}

TEST_F(PaymentTypeTest, TheAdvanceAccountIsPickedFromTheLedgerAccounts) {
    data.dialogs.answerPick(QStringLiteral("01020001"));
    // Asks for an account search over all ledger accounts and puts the picked code into codconto.
    editor->pickInto(QStringLiteral("codconto"));
    const auto requests = data.dialogs.takePickRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, PickerKind::AccountSearch);
    EXPECT_EQ(requests[0].accountKind, AccountSearchKind::Accounts);
    EXPECT_EQ(editor->value(QStringLiteral("codconto")), QStringLiteral("01020001"));
}

TEST(PaymentTypeLists, ElectronicInvoiceCodesComeFromTheSharedFolder) {
    // TestHome gives a home without the file, and the list is then a single empty entry. Once the
    // file is written under the norva2000 folder, the empty entry comes first, followed by each
    // line as it stands.
    test::TestHome home;
    EXPECT_EQ(electronicInvoiceCodes(QStringLiteral("FE_modalitaPagamento.txt")),
              QStringList{QString()});
    home.write(QStringLiteral("norva2000/FE_modalitaPagamento.txt"),
               "MP01 contanti\nMP05 bonifico\n");
    EXPECT_EQ(
        electronicInvoiceCodes(QStringLiteral("FE_modalitaPagamento.txt")),
        (QStringList{QString(), QStringLiteral("MP01 contanti"), QStringLiteral("MP05 bonifico")}));
}

} // namespace
} // namespace velmora
