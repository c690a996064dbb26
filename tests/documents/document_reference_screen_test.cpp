/*
 * Tests DocumentReferenceScreen, which edits the free texts and the payment of one stored document
 * found by its reference. SetUp stores three payment methods, two of them in use, and one F1
 * document numbered 3 with payment "cont"; an UPDATE then sets its recipient and payment
 * description. Each test calls load() before reading or changing the screen's public fields.
 * save() asks for confirmation through the fixture's dialogs and reports the result, and stored()
 * reads the header row back.
 */
#include "documents/document_data.h"
#include "documents/document_reference_screen.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class DocumentReferenceScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // BON is stored as not in use, so it is listed only when the document itself holds it.
        for (const auto& [code, description, active] :
             {std::tuple{"POS1", "BANCOMAT", true}, std::tuple{"CONT", "CONTANTI", true},
              std::tuple{"BON", "BONIFICO", false}}) {
            db().insertRecord(QStringLiteral("pagamenti"),
                              {{QStringLiteral("codice"), QLatin1String(code)},
                               {QStringLiteral("descrizione"), QLatin1String(description)},
                               {QStringLiteral("chkattivoristorante"), active}});
        }
        // The payment is stored in lower case as "cont", yet load() selects CONT, as the next test
        // checks.
        test::addDocumentWithLines(db(), {.type = QStringLiteral("F1"),
                                          .number = 3,
                                          .total = QStringLiteral("45"),
                                          .payment = QStringLiteral("cont"),
                                          .reference = QStringLiteral("TAVOLO 4")});
        db().execute(QStringLiteral("UPDATE tabfat01 SET destinatario = 'BIANCHI SPA', "
                                    "descrtipopag = 'CONTANTI'"));
    }
    Database& db() { return data.db(); }
    // The first six columns are read as text; totaledoc goes through Decimal, so a total of 45
    // reads "45".
    QStringList stored() {
        const auto row = db().selectRow(QStringLiteral(
            "SELECT vsrifer, destinatario, destinatario2, destinatario3, codpag, descrtipopag, "
            "totaledoc FROM tabfat01"));
        QStringList out;
        for (int i = 0; i < 6; ++i) {
            out << row->value(i).toString();
        }
        out << Decimal::fromVariant(row->value(6)).toPlainString();
        return out;
    }

    test::SchemaDatabase data;
    // Members are built in declaration order, so the screen is made from data.run after the
    // database exists.
    DocumentReferenceScreen screen{data.run, QStringLiteral("2026F100000003")};
};

TEST_F(DocumentReferenceScreenTest, LoadsTheTextsAndThePaymentsInUse) {
    ASSERT_TRUE(screen.load());
    EXPECT_EQ(screen.caption(), QStringLiteral("Riferimento documento: 2026F100000003"));
    EXPECT_EQ(screen.reference, QStringLiteral("TAVOLO 4"));
    EXPECT_EQ(screen.heading1, QStringLiteral("BIANCHI SPA"));
    // destinatario2 is never set, so it loads as a null string.
    EXPECT_EQ(screen.heading2, QString()); // Null
    // In-use payments are listed as "code|description"; CONT comes before POS1 even though POS1
    // was inserted first.
    EXPECT_EQ(screen.payments(), (QStringList{"CONT|CONTANTI", "POS1|BANCOMAT"}));
    EXPECT_EQ(screen.paymentIndex, 0);
    EXPECT_EQ(screen.paymentCode(), QStringLiteral("CONT"));
}

// A payment no longer in use stays the document's unless another is chosen.
TEST_F(DocumentReferenceScreenTest, APaymentOutOfUseIsKept) {
    db().execute(QStringLiteral("UPDATE tabfat01 SET codpag = 'BON'"));
    ASSERT_TRUE(screen.load());
    // An out-of-use payment held by the document is appended after the in-use ones and is
    // selected.
    EXPECT_EQ(screen.payments(), (QStringList{"CONT|CONTANTI", "POS1|BANCOMAT", "BON|BONIFICO"}));
    EXPECT_EQ(screen.paymentCode(), QStringLiteral("BON"));
    data.dialogs.answerAsk(true);
    EXPECT_TRUE(screen.save());
    data.dialogs.takeMessages();
    EXPECT_EQ(stored().at(4), QStringLiteral("BON"));
}

// Apostrophes are kept as typed; the payment's description, the lines and
// the totals stay as they were.
TEST_F(DocumentReferenceScreenTest, SavingWritesTheTextsAndThePaymentCode) {
    ASSERT_TRUE(screen.load());
    screen.reference = QStringLiteral("L'ANGOLO");
    screen.heading1 = QStringLiteral("TRATTORIA DELL'ORSO");
    screen.heading2 = QStringLiteral("VIA DEGL'ARTISTI 3");
    // heading3 is given 90 characters; only 80 are stored, as the expected row below shows.
    screen.heading3 = QString(90, QLatin1Char('X'));
    // Index 1 is POS1 in the list of in-use payments.
    screen.paymentIndex = 1;

    // Declining the confirmation writes nothing, so vsrifer still reads TAVOLO 4.
    data.dialogs.answerAsk(false);
    EXPECT_FALSE(screen.save());
    EXPECT_EQ(data.dialogs.takeQuestions(), QStringList{"Confermi salvataggio dei dati "});
    EXPECT_EQ(stored().at(0), QStringLiteral("TAVOLO 4"));

    data.dialogs.answerAsk(true);
    EXPECT_TRUE(screen.save());
    data.dialogs.takeQuestions();
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Record aggiornato!"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Fatto"));
    // descrtipopag stays CONTANTI even though the code is now POS1, and the total stays 45.
    EXPECT_EQ(stored(), (QStringList{"L'ANGOLO", "TRATTORIA DELL'ORSO", "VIA DEGL'ARTISTI 3",
                                     QString(80, QLatin1Char('X')), "POS1", "CONTANTI", "45"}));
    // The document's two lines are still there after the save.
    EXPECT_EQ(test::count(db(), QStringLiteral("SELECT count(*) FROM tabfat02")), 2);
}

TEST_F(DocumentReferenceScreenTest, ADocumentDeletedMeanwhileIsTold) {
    ASSERT_TRUE(screen.load());
    // Deleting the header after load() stands for another workstation removing the document.
    db().execute(QStringLiteral("DELETE FROM tabfat01"));
    data.dialogs.answerAsk(true);
    EXPECT_FALSE(screen.save());
    data.dialogs.takeQuestions();
    const QString gone = QStringLiteral("Il documento 2026F100000003 non esiste più: è stato "
                                        "eliminato da un'altra postazione.");
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{gone});
    // Loading again also fails, with the same message.
    EXPECT_FALSE(screen.load());
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{gone});
}

} // namespace
} // namespace velmora
