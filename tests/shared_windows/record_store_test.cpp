/*
 * Exercises RecordEditor and its record store against a SchemaDatabase. The fixture seeds bookings
 * 7 and 8, and its helpers add charge rows and read them back with plain SQL, so each test can
 * compare what the editor shows with what the table holds. Each test builds an editor from an
 * EditorDefinition, mostly chargesScreen(), and calls load() before it moves, reads or edits.
 * Edits follow the sequence modify() or add(), then setValue or setCode, then save(). Scripted
 * dialog answers on data.dialogs stand in for the operator, and the messages recorded there are
 * checked afterwards.
 */
#include "frame/database.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/record_store.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The charges of booking 7: the article code repeats within the booking, so
// only the counter tells two charges apart.
EditorDefinition chargesScreen() {
    EditorDefinition definition;
    definition.title = QStringLiteral("Addebiti");
    // Every charge of every booking lives in this one table, so the fixed value and the key below
    // decide which rows the screen sees and which one a save touches.
    definition.source.table = QStringLiteral("Alb_PrenotazioniADD");
    // The key column is what identifies a row for update and delete, while Codart only carries the
    // article code, which two charges may share.
    definition.source.keyColumn = QStringLiteral("Id");
    definition.source.codeColumn = QStringLiteral("Codart");
    // Restricts loading to booking 7, which is why the booking 8 charge in the first test never
    // appears and rowCount() is 2.
    definition.source.fixedValues = {{QStringLiteral("IdPrenotazione"), 7}};
    // Rows are ordered by description, so "BAR A" comes before "BAR B" and a renamed row moves in
    // the list, as the paging test relies on.
    definition.source.order = {QStringLiteral("Desart")};
    EditorField day{QStringLiteral("Data"), QStringLiteral("Data:"), FieldKind::Date};
    EditorField description{QStringLiteral("Desart"), QStringLiteral("Descrizione:")};
    EditorField quantity{QStringLiteral("Quantita"), QStringLiteral("Quantità:"),
                         FieldKind::Decimal};
    EditorField amount{QStringLiteral("Importo"), QStringLiteral("Importo:"), FieldKind::Decimal};
    EditorField total{QStringLiteral("Totale"), QStringLiteral("Totale:"), FieldKind::Decimal};
    // Derives Totale from the typed Quantita and Importo values; for example 3 × 2,5 gives 7,50.
    // The second test shows this field is never stored.
    total.compute = [](const RecordEditor& editor) {
        return QVariant::fromValue(editor.typedValue(QStringLiteral("Quantita")).value<Decimal>() *
                                   editor.typedValue(QStringLiteral("Importo")).value<Decimal>());
    };
    definition.fields = {day, description, quantity, amount, total};
    // Grid column indexes used by gridText are 0 for Data, 1 for Desart and 2 for Importo; the
    // join test appends a fourth at index 3.
    definition.grid = {{QStringLiteral("Data"), QStringLiteral("Data")},
                       {QStringLiteral("Desart"), QStringLiteral("Descrizione")},
                       {QStringLiteral("Importo"), QStringLiteral("Importo")}};
    // Codes repeat by design.
    definition.rules.codeLeft = [](RecordEditor&) { return true; };
    return definition;
}

class RecordStoreTest : public ::testing::Test {
protected:
    // Bookings 7 and 8, whose charges the tests write.
    RecordStoreTest() {
        // The charges refer to these bookings through IdPrenotazione; camera is 100 plus the
        // booking number, giving 107 and 108.
        for (const int booking : {7, 8}) {
            data.db().insertRecord(QStringLiteral("Alb_Prenotazioni"),
                                   {{QStringLiteral("id"), booking},
                                    {QStringLiteral("camera"), QString::number(100 + booking)}});
        }
    }
    // Inserts one charge dated 12/12/2026 with quantity 1 and returns the generated Id. The amount
    // is passed as text with a dot decimal, as the database receives it, not as the operator types
    // it.
    QVariant charge(int booking, const char* code, const char* description, const char* amount) {
        return data.db().insertRecord(
            QStringLiteral("Alb_PrenotazioniADD"),
            {{QStringLiteral("IdPrenotazione"), booking},
             {QStringLiteral("Data"), data.db().dialect().date(QDate(2026, 12, 12))},
             {QStringLiteral("Codart"), QLatin1String(code)},
             {QStringLiteral("Desart"), QLatin1String(description)},
             {QStringLiteral("Quantita"), 1},
             {QStringLiteral("Importo"), QLatin1String(amount)}},
            QStringLiteral("Id"));
    }
    // Returns description and amount joined by "|", as the later comparisons that split or prefix
    // on "|" show.
    QString chargeText(const QVariant& id) {
        return data.db().selectPair(
            QStringLiteral("SELECT desart, importo FROM Alb_PrenotazioniADD WHERE id = ?"), {id});
    }
    // Counts charges of every booking, not just the one the screen shows.
    int charges() {
        return data.db()
            .selectValue(QStringLiteral("SELECT count(*) FROM Alb_PrenotazioniADD"))
            .toInt();
    }

    test::SchemaDatabase data;
};

TEST_F(RecordStoreTest, RowsWithTheSameCodeAreChangedAndDeletedOneAtATime) {
    const QVariant first = charge(7, "BAR", "BAR A", "3");
    const QVariant second = charge(7, "BAR", "BAR B", "4.5");
    charge(8, "BAR", "BAR ALTRA", "1");
    RecordEditor editor(data.run, chargesScreen());
    editor.load();
    // Only the two booking 7 rows load, even though all three share the code BAR.
    ASSERT_EQ(editor.rowCount(), 2);
    // With the order by description, "BAR A" is row 0 and becomes current after load.
    EXPECT_EQ(editor.currentKey(), first);

    editor.modify();
    // The operator types a comma decimal; "3,20" must be stored as 3.2.
    editor.setValue(QStringLiteral("Importo"), QStringLiteral("3,20"));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(Decimal::fromVariant(data.db().selectValue(
                  QStringLiteral("SELECT importo FROM Alb_PrenotazioniADD WHERE id = ?"), {first})),
              *Decimal::parse(QStringLiteral("3.2")));
    // The other row with the same code keeps 4.5, which shows the update was matched by key and
    // not by code.
    EXPECT_EQ(
        Decimal::fromVariant(data.db().selectValue(
            QStringLiteral("SELECT importo FROM Alb_PrenotazioniADD WHERE id = ?"), {second})),
        *Decimal::parse(QStringLiteral("4.5")));

    editor.moveTo(1);
    EXPECT_EQ(editor.currentKey(), second);
    // Queues a yes for the delete confirmation; exactly one question is then expected.
    data.dialogs.answerAsk(true);
    editor.deleteOrCancel();
    EXPECT_EQ(data.dialogs.takeQuestions().size(), 1);
    // Two rows remain, the first booking 7 charge and the booking 8 charge, so the delete removed
    // only the row with the second key.
    EXPECT_EQ(charges(), 2);
    EXPECT_FALSE(data.db().selectRow(
        QStringLiteral("SELECT id FROM Alb_PrenotazioniADD WHERE id = ?"), {second}));
    // After the delete the editor drops the row from its list and lands on the one remaining row.
    EXPECT_EQ(editor.rowCount(), 1);
    EXPECT_EQ(editor.currentKey(), first);
}

TEST_F(RecordStoreTest, TheGridAndTheFormShowItalianDatesAndAmountsOnEveryEngine) {
    charge(7, "BAR", "CAFFE", "7");
    charge(7, "BAR", "DOLCE", "1234.5");
    RecordEditor editor(data.run, chargesScreen());
    editor.load();
    // Row 0 is CAFFE by the description order; the date is shown as day/month/year.
    EXPECT_EQ(editor.gridText(0, 0), QStringLiteral("12/12/2026"));
    EXPECT_EQ(editor.gridText(0, 2), QStringLiteral("7,00"));
    // 1234.5 is shown with a dot for thousands, a comma for decimals and two decimal places:
    // "1.234,50".
    EXPECT_EQ(editor.gridText(1, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(editor.value(QStringLiteral("Data")), QStringLiteral("12/12/2026"));
    EXPECT_EQ(editor.value(QStringLiteral("Importo")), QStringLiteral("7,00"));
    // Totale is computed on display from quantity 1 × 7.
    EXPECT_EQ(editor.value(QStringLiteral("Totale")), QStringLiteral("7,00"));

    // A computed field follows the fields it is made of; it is never written.
    editor.modify();
    editor.setValue(QStringLiteral("Quantita"), QStringLiteral("3"));
    editor.setValue(QStringLiteral("Importo"), QStringLiteral("2,5"));
    // fieldLeft returns true when the typed value is accepted.
    EXPECT_TRUE(editor.fieldLeft(QStringLiteral("Importo")));
    EXPECT_EQ(editor.value(QStringLiteral("Totale")), QStringLiteral("7,50"));
    ASSERT_TRUE(editor.save());
    // Both rows still have a NULL totale after the save; selectValue returns the count as the text
    // "2".
    EXPECT_EQ(data.db().selectValue(
                  QStringLiteral("SELECT count(*) FROM Alb_PrenotazioniADD WHERE totale IS NULL")),
              QStringLiteral("2"));
}

TEST_F(RecordStoreTest, ACounterKeyedRowIsReadBackAfterSaving) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Ospiti");
    definition.source.table = QStringLiteral("Albergo_Clienti");
    definition.source.keyColumn = QStringLiteral("ID");
    definition.source.codeColumn = QStringLiteral("ID");
    // The code is the counter the database assigns, so a new row has no code until it is saved and
    // read back.
    definition.source.codeIsCounter = true;
    definition.source.order = {QStringLiteral("Nominativo")};
    EditorField born{QStringLiteral("DataNascita"), QStringLiteral("Nato il:"), FieldKind::Date};
    definition.fields = {{QStringLiteral("Nominativo"), QStringLiteral("Nominativo:")}, born};
    RecordEditor editor(data.run, definition);
    editor.load();
    // The table starts empty, so each save below is an addition.
    EXPECT_EQ(editor.rowCount(), 0);
    for (const char* name : {"rossi mario", "bianchi anna"}) {
        editor.add();
        editor.setValue(QStringLiteral("Nominativo"), QLatin1String(name));
        // The four-digit entry "0305" is expected back as the full date 03/05/2026.
        editor.setValue(QStringLiteral("DataNascita"), QStringLiteral("0305"));
        ASSERT_TRUE(editor.save()) << name;
    }
    EXPECT_EQ(editor.rowCount(), 2);
    // The last saved is shown, read back with the number the database gave it.
    EXPECT_EQ(editor.value(QStringLiteral("Nominativo")), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(editor.value(QStringLiteral("DataNascita")), QStringLiteral("03/05/2026"));
    // Sorted by Nominativo, BIANCHI comes before ROSSI, so the last saved row is at index 0.
    EXPECT_EQ(editor.currentIndex(), 0);
    // The code the editor shows must equal the id the database generated.
    EXPECT_EQ(editor.code(),
              data.db().selectValue(QStringLiteral(
                  "SELECT id FROM Albergo_Clienti WHERE nominativo = 'BIANCHI ANNA'")));
    EXPECT_FALSE(editor.code().isEmpty());
}

TEST_F(RecordStoreTest, ASaveDoesNotOverwriteWhatAnotherWindowChanged) {
    const QVariant id = charge(7, "BAR", "CAFFE", "1.2");
    RecordEditor editor(data.run, chargesScreen());
    editor.load();
    editor.modify();
    editor.setValue(QStringLiteral("Importo"), QStringLiteral("1,5"));
    // Another workstation changes the price meanwhile.
    data.db().execute(QStringLiteral("UPDATE Alb_PrenotazioniADD SET importo = 2 WHERE id = ?"),
                      {id});
    // The save is refused because the stored row no longer matches what the editor read. One
    // message is shown and the database keeps 2.
    EXPECT_FALSE(editor.save());
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Il record è stato modificato")));
    EXPECT_EQ(Decimal::fromVariant(data.db().selectValue(
                  QStringLiteral("SELECT importo FROM Alb_PrenotazioniADD WHERE id = ?"), {id})),
              Decimal(2));
    // The row is shown as it now is, and a new change goes through.
    EXPECT_EQ(editor.state(), RecordEditor::State::Browse);
    // After the refusal the editor has re-read the row and shows the other workstation's value.
    EXPECT_EQ(editor.value(QStringLiteral("Importo")), QStringLiteral("2,00"));
    editor.modify();
    editor.setValue(QStringLiteral("Importo"), QStringLiteral("1,5"));
    // This attempt succeeds because the editor now starts from the refreshed row.
    ASSERT_TRUE(editor.save());

    // A column the screen does not show may change: the save keeps it.
    data.db().execute(QStringLiteral("UPDATE Alb_PrenotazioniADD SET idconto = 44 WHERE id = ?"),
                      {id});
    editor.modify();
    editor.setValue(QStringLiteral("Desart"), QStringLiteral("caffe corretto"));
    ASSERT_TRUE(editor.save());
    // The new description is stored in upper case, and the amount is whatever the database now
    // holds.
    EXPECT_EQ(
        chargeText(id),
        QStringLiteral("CAFFE CORRETTO|") +
            data.db().selectValue(
                QStringLiteral("SELECT importo FROM Alb_PrenotazioniADD WHERE id = ?"), {id}));
    EXPECT_EQ(data.db().selectValue(
                  QStringLiteral("SELECT idconto FROM Alb_PrenotazioniADD WHERE id = ?"), {id}),
              QStringLiteral("44"));

    // Modifica starts from the row as it now is.
    data.db().execute(QStringLiteral("UPDATE Alb_PrenotazioniADD SET importo = 3 WHERE id = ?"),
                      {id});
    // modify() re-reads the row, so the amount set elsewhere appears as 3,00 before any typing.
    editor.modify();
    EXPECT_EQ(editor.value(QStringLiteral("Importo")), QStringLiteral("3,00"));
    // In editing, deleteOrCancel is used to leave without saving; the row still exists for the
    // steps that follow.
    editor.deleteOrCancel();

    // Coming back to the window shows a change made elsewhere; a row deleted
    // elsewhere leaves the list.
    data.db().execute(
        QStringLiteral("UPDATE Alb_PrenotazioniADD SET desart = 'ESPRESSO' WHERE id = ?"), {id});
    // activated() reloads the current row, showing the description changed elsewhere.
    editor.activated();
    EXPECT_EQ(editor.value(QStringLiteral("Desart")), QStringLiteral("ESPRESSO"));
    data.db().execute(QStringLiteral("DELETE FROM Alb_PrenotazioniADD WHERE id = ?"), {id});
    // Once the only row is deleted elsewhere, reactivation empties the list and leaves no current
    // row.
    editor.activated();
    EXPECT_EQ(editor.rowCount(), 0);
    EXPECT_EQ(editor.currentRow(), nullptr);
}

// A large table is read a page at a time, and a save that moves a row in the
// order leaves the pages read as a fresh reading would show them.
TEST_F(RecordStoreTest, PagesAreReadAsShownAndStayInOrderAfterSaving) {
    {
        // Inserts the 1000 rows under a single transaction, committed once.
        Transaction tx(data.db());
        for (int i = 0; i < 1000; ++i) {
            // Zero-padding to four digits makes text order equal numeric order: VOCE 0000 to VOCE
            // 0999.
            charge(7, "X", qPrintable(QStringLiteral("VOCE %1").arg(i, 4, 10, QLatin1Char('0'))),
                   "1");
        }
        tx.commit();
    }
    RecordEditor editor(data.run, chargesScreen());
    editor.load();
    EXPECT_EQ(editor.rowCount(), 1000);
    // load() reads only the first page, even though the count is 1000.
    EXPECT_EQ(editor.store().rowsRead(), RecordEditor::kPageSize);
    EXPECT_EQ(editor.gridText(950, 1), QStringLiteral("VOCE 0950"));
    // Reading row 950 adds exactly one more page, so the pages in between are not read.
    EXPECT_EQ(editor.store().rowsRead(), 2 * RecordEditor::kPageSize);
    editor.moveTo(999);
    // The caption counts from 1, so index 999 is shown as record 1000.
    EXPECT_EQ(editor.navigatorCaption(), QStringLiteral("Record: 1000"));

    // VOCE 0005 becomes the last row; VOCE 0950 moves up by one.
    editor.moveTo(5);
    editor.modify();
    const qint64 before = editor.store().rowsRead();
    editor.setValue(QStringLiteral("Desart"), QStringLiteral("ZUCCHERO"));
    // "ZUCCHERO" sorts after every "VOCE", so the saved row moves to the last index.
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(editor.currentIndex(), 999);
    // The save re-reads only the saved row instead of reloading the pages already read.
    EXPECT_EQ(editor.store().rowsRead() - before, 1) << "only the saved row is read again";
    RecordEditor fresh(data.run, chargesScreen());
    fresh.load();
    // Compares rows around the old position, the rows that moved up by one and the end of the list
    // with a freshly loaded editor.
    for (int row : {0, 4, 5, 6, 99, 100, 949, 950, 998, 999}) {
        EXPECT_EQ(editor.gridText(row, 1), fresh.gridText(row, 1)) << row;
    }
    // An addition takes its place in the order.
    editor.add();
    // A repeated code is accepted because codeLeft always returns true for this screen.
    editor.setCode(QStringLiteral("X"));
    editor.setValue(QStringLiteral("Desart"), QStringLiteral("VOCE 0500A"));
    ASSERT_TRUE(editor.save());
    // After VOCE 0005 moved to the end, VOCE 0500 sits at index 499, so "VOCE 0500A" sorts just
    // after it at 500 and VOCE 0501 follows at 501.
    EXPECT_EQ(editor.currentIndex(), 500);
    EXPECT_EQ(editor.rowCount(), 1001);
    EXPECT_EQ(editor.gridText(501, 1), QStringLiteral("VOCE 0501"));
}

TEST_F(RecordStoreTest, AJoinedColumnIsListedAndAPickerFillsSeveralFields) {
    data.db().insertRecord(QStringLiteral("Articoli"),
                           {{QStringLiteral("CODART"), QStringLiteral("BAR")},
                            {QStringLiteral("DESART"), QStringLiteral("CAFFE")},
                            {QStringLiteral("CATMERCE"), QStringLiteral("BEV")}});
    EditorDefinition definition = chargesScreen();
    // The main table is referred to as t, and articoli supplies extra columns by article code.
    definition.source.joins = QStringLiteral("LEFT JOIN articoli a ON a.codart = t.codart");
    // Maps the field name "categoria" to the joined expression a.catmerce.
    definition.source.joined = {{QStringLiteral("categoria"), QStringLiteral("a.catmerce")}};
    EditorField category{QStringLiteral("categoria"), QStringLiteral("Categoria:")};
    // A joined field is shown but not written to the charges table.
    category.joined = true;
    definition.fields << category;
    definition.grid << EditorColumn{QStringLiteral("categoria"), QStringLiteral("Categoria")};
    for (EditorField& f : definition.fields) {
        if (f.column == QLatin1String("Desart")) {
            f.picker = PickerKind::DishSearch;
            // Runs when the picker returns a dish; one choice fills the code, the description and
            // a fixed price.
            f.picked = [](RecordEditor& editor, const PickResult& dish) {
                editor.setCode(dish.value);
                editor.setValue(QStringLiteral("Desart"), dish.description);
                editor.setValue(QStringLiteral("Importo"), QStringLiteral("2,50"));
            };
        }
    }
    RecordEditor editor(data.run, definition);
    editor.load();
    editor.add();
    // Scripts the operator's choice of article BAR, described as CAFFE.
    data.dialogs.answerPick(QStringLiteral("BAR"), QStringLiteral("CAFFE"));
    editor.pickInto(QStringLiteral("Desart"));
    // The pick request recorded by the scripted dialogs shows the field's picker kind was used.
    EXPECT_EQ(data.dialogs.takePickRequests().first().kind, PickerKind::DishSearch);
    EXPECT_EQ(editor.code(), QStringLiteral("BAR"));
    EXPECT_EQ(editor.value(QStringLiteral("Importo")), QStringLiteral("2,50"));
    EXPECT_EQ(editor.value(QStringLiteral("Totale")), QStringLiteral("0,00")); // no quantity yet
    editor.setValue(QStringLiteral("Quantita"), QStringLiteral("2"));
    ASSERT_TRUE(editor.save());
    // Written to the charges only; the category comes from the join.
    EXPECT_EQ(editor.value(QStringLiteral("categoria")), QStringLiteral("BEV"));
    EXPECT_EQ(editor.gridText(0, 3), QStringLiteral("BEV"));
    // Quantity 2 × 2,50 gives 5,00.
    EXPECT_EQ(editor.value(QStringLiteral("Totale")), QStringLiteral("5,00"));
    EXPECT_EQ(chargeText(editor.currentKey()).left(6), QStringLiteral("CAFFE|"));
}

TEST_F(RecordStoreTest, AFailingStepAfterTheSaveLeavesNothingWritten) {
    charge(7, "BAR", "CAFFE", "1");
    EditorDefinition definition = chargesScreen();
    // Fails every save at the step after the write, to show that the whole save is undone.
    definition.rules.afterSave = [](RecordEditor&, const QVariant&, bool) {
        throw DbError(DbError::kGeneric, QStringLiteral("prova"), QStringLiteral("guasto"));
    };
    RecordEditor editor(data.run, definition);
    editor.load();
    editor.add();
    editor.setCode(QStringLiteral("BAR"));
    editor.setValue(QStringLiteral("Desart"), QStringLiteral("DOLCE"));
    // The DbError escapes from save() for an addition.
    EXPECT_THROW(editor.save(), DbError);
    // Leaves the failed addition so the existing row can be modified next.
    editor.deleteOrCancel();
    editor.modify();
    editor.setValue(QStringLiteral("Desart"), QStringLiteral("ESPRESSO"));
    // The same failure happens for a modification.
    EXPECT_THROW(editor.save(), DbError);
    // Neither the addition nor the change remains: there is still one row, and it keeps its
    // original description.
    EXPECT_EQ(charges(), 1);
    EXPECT_EQ(chargeText(editor.currentKey()).left(6), QStringLiteral("CAFFE|"));
}

// What a form sends is stored as the operator meant it: an amount the
// Italian way, no NUL in a text, nothing beyond the money type.
TEST_F(RecordStoreTest, TypedAmountsAndTextsAreStoredAsMeant) {
    const QVariant id = charge(7, "BAR", "CAFFE", "1");
    RecordEditor editor(data.run, chargesScreen());
    editor.load();
    editor.modify();
    // With Italian input, the dot in "1.234" is a thousands separator, so the stored amount is
    // 1234.
    editor.setValue(QStringLiteral("Importo"), QStringLiteral("1.234"));
    // The embedded NUL is dropped, so "CAFFE", NUL, "X" is stored as "CAFFEX".
    editor.setValue(QStringLiteral("Desart"),
                    QStringLiteral("CAFFE") + QChar(0) + QStringLiteral("X"));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(Decimal::fromVariant(data.db().selectValue(
                  QStringLiteral("SELECT importo FROM Alb_PrenotazioniADD WHERE id = ?"), {id})),
              Decimal(1234));
    EXPECT_EQ(chargeText(id).section(QLatin1Char('|'), 0, 0), QStringLiteral("CAFFEX"));

    editor.modify();
    // Each entry is refused: the first exceeds the maximum in the message, the second misplaces a
    // thousands dot and the third uses an exponent.
    for (const char* typed : {"922337203685477,9", "12.34", "1e3"}) {
        editor.setValue(QStringLiteral("Importo"), QLatin1String(typed));
        EXPECT_FALSE(editor.fieldLeft(QStringLiteral("Importo"))) << typed;
        EXPECT_FALSE(editor.save()) << typed;
    }
    // Each refused entry produces two texts, one from fieldLeft and one from save, in the order
    // typed.
    EXPECT_EQ(
        data.dialogs.takeTexts(),
        (QStringList{QStringLiteral("Importo troppo grande: il massimo è 922.337.203.685.477,5807"),
                     QStringLiteral("Importo troppo grande: il massimo è 922.337.203.685.477,5807"),
                     QStringLiteral("Valore inserito non valido"),
                     QStringLiteral("Valore inserito non valido"),
                     QStringLiteral("Valore inserito non valido"),
                     QStringLiteral("Valore inserito non valido")}));
    // Refused saves leave the editor in editing, so the operator can correct the value.
    EXPECT_EQ(editor.state(), RecordEditor::State::Editing);
}

} // namespace
} // namespace velmora
