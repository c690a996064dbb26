/*
 * Tests the customer editor's field checks and its save and delete rules. Each test starts from an
 * editor that has loaded the customer screen and entered adding mode. The leave() helper types a
 * value, leaves the field and returns any dialog text, while checking that the field was kept
 * exactly when no message appeared. Saved rows are read back from piacon, and a document row in
 * TABFAT01 is used to block deletion.
 */
#include "frame/database.h"
#include "shared_windows/customer_screen.h"
#include "support/schema_database.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class CustomerEditor : public ::testing::Test {
protected:
    // The editor is built from the run context and the customer screen definition, then loaded.
    // add() puts it in adding mode, so every test starts with an empty record.
    void SetUp() override {
        editor.emplace(data.run, customerScreen(data.run));
        editor->load();
        editor->add();
    }
    // Leaves a field after typing a value; the message shown, if any.
    QString leave(const char* column, const char* typed) {
        editor->setValue(QLatin1String(column), QString::fromUtf8(typed));
        const bool kept = editor->fieldLeft(QLatin1String(column));
        const QStringList texts = data.dialogs.takeTexts();
        // A field must be kept exactly when no message was shown. The helper returns the first
        // message, or an empty string when there was none.
        EXPECT_EQ(kept, texts.isEmpty()) << column << "=" << typed;
        return texts.value(0);
    }

    test::SchemaDatabase data;
    std::optional<RecordEditor> editor;
};

TEST_F(CustomerEditor, TheElectronicInvoiceFieldsAreChecked) {
    const struct {
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"partitaIva", "1234567890", "La partita IVA deve avere 11 cifre."},
        {"partitaIva", "12345678901", ""},
        {"codfisc", "RSSMRA80A01", "Il codice fiscale deve avere 11 cifre oppure 16 caratteri."},
        {"codfisc", "RSSMRA80A01H501U", ""},
        {"Cap", "3810", "Il CAP deve avere 5 cifre."},
        {"Provincia", "T", "La provincia deve avere 2 lettere."},
        {"CodiceDestinatario", "ABC123",
         "Il codice destinatario deve avere 7 caratteri (lettere "
         "e cifre)."},
        {"CodiceDestinatario", "abc1234", ""},
        {"PEC", "bianchi.pec.it", "Indirizzo PEC non valido."},
        {"PEC", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leave(c.column, c.typed), QString::fromUtf8(c.message))
            << c.column << "=" << c.typed;
    }
}

// A customer is saved under the customers' master with its delivery code and
// PEC; one with documents is not deleted.
TEST_F(CustomerEditor, SavedUnderTheMasterAndKeptWhileItHasDocuments) {
    // 03010001 has eight characters but does not start with the customers' master 0201, so leaving
    // the code fails.
    editor->setCode(QStringLiteral("03010001"));
    EXPECT_FALSE(editor->codeLeft());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Il codice cliente ha 8 caratteri e comincia con il "
                                         "mastro dei clienti 0201")});
    editor->setCode(QStringLiteral("02010007"));
    // With a valid code, saving is still refused while the company name is empty.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Indicare la ragione sociale del cliente.")});
    editor->setValue(QStringLiteral("RagSoc"), QStringLiteral("bianchi srl"));
    editor->setValue(QStringLiteral("CodiceDestinatario"), QStringLiteral("abc1234"));
    editor->setValue(QStringLiteral("PEC"), QStringLiteral("Bianchi@pec.it"));
    ASSERT_TRUE(editor->save()) << data.dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
    // 02010007 is stored split as mastro 0201 and codice 0007. The company name and destination
    // code come back upper-cased, while the PEC keeps the case it was typed in.
    const auto row = data.db().selectRow(QStringLiteral(
        "SELECT mastro, codice, ragsoc, codicedestinatario, pec FROM piacon WHERE rifconto = "
        "'02010007'"));
    ASSERT_TRUE(row);
    QStringList values;
    for (int i = 0; i < 5; ++i) {
        // Values are trimmed, so the comparison ignores any blanks around stored values.
        values << row->value(i).toString().trimmed();
    }
    EXPECT_EQ(values, (QStringList{"0201", "0007", "BIANCHI SRL", "ABC1234", "Bianchi@pec.it"}));
    // A document in TABFAT01 whose Codcf is this customer's code is what blocks the deletion
    // below.
    data.db().insertRecord(QStringLiteral("TABFAT01"),
                           {{QStringLiteral("Rifdoc"), QStringLiteral("2026F100000001")},
                            {QStringLiteral("Codcf"), QStringLiteral("02010007")}});
    editor->deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeTexts(),
              QStringList{QStringLiteral("Impossibile eliminare! Esistono documenti intestati a "
                                         "questo cliente")});
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM piacon")),
              QStringLiteral("1"));
}

} // namespace
} // namespace velmora
