/*
 * Drives the bill windows with real key presses and clicks on a shown, active window, then checks
 * both what the widgets display and what was stored. Each test opens a BillScreen or
 * OpenBillScreen over a bill from RestaurantData and wraps it in its window. The window acts
 * through the screen, which writes through the bills store, so the checks read the database back
 * with bills::lines and bills::header. Dialog answers are queued on data.dialogs before the
 * command that asks for them. An empty message list at the end shows that no error was reported.
 */
#include "frame/report/report_engine.h"
#include "frame/widgets/field_rules.h"
#include "restaurant/restaurant_fixture.h"
#include "restaurant/widgets/bill_windows.h"
#include "support/keyboard.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = BillScreen::Field;

using test::focused;
using test::press;
using test::type;

// A waiter's lines from the keyboard alone: Enter on "Aggiungi", the code,
// Enter, the quantity, Enter (the weight and Enter for a weighed dish), Enter
// on "Registra"; F4 for the dish search, Esc to drop a line.
TEST(BillWindow, AWaiterEntersLinesWithTheKeyboardOnly) {
    // Installed before the window is built, as in every test that moves between fields with Enter.
    FieldNavigation::install();
    test::RestaurantData data;
    data.dish(QStringLiteral("0000001"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), "11.00",
              "7.00");
    data.dish(QStringLiteral("0000016"), QStringLiteral("BISTECCA (AL KG)"), "45.00", "", true,
              "FO");
    const int id = data.bill();
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(id)));
    BillWindow window(screen, data.run);
    // In fatal mode the tester aborts the test as soon as the grid model breaks a model rule while
    // lines are added.
    QAbstractItemModelTester tester(window.grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.show();
    // Key presses go to the focused widget of the active window, so the test waits for activation
    // before typing.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Gestione conto id: ") + QString::number(id));

    QPushButton* add = window.command(QStringLiteral("Aggiungi"));
    QPushButton* save = window.command(QStringLiteral("Registra"));
    QLineEdit* code = window.field(Field::Code);
    QLineEdit* quantity = window.field(Field::Quantity);
    QLineEdit* weight = window.field(Field::Weight);
    QLineEdit* price = window.field(Field::Price);
    // The window opens with the focus on "Aggiungi".
    ASSERT_EQ(focused(), add);

    // A plain dish as a half portion, its price typed with a dot.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), code);
    type(QStringLiteral("0000001"));
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), quantity);
    // Enter on the code fills the description from the dish; a dish not sold by weight leaves the
    // weight field disabled.
    EXPECT_EQ(window.field(Field::Description)->text(), QStringLiteral("SPAGHETTI ALLA CARBONARA"));
    EXPECT_FALSE(weight->isEnabled());
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), save);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), window.courseList());
    // The course list selection becomes the line's course, stored as portata 2.
    press(Qt::Key_Down); // the second course
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), window.halfPortionBox());
    press(Qt::Key_Space);
    EXPECT_TRUE(window.halfPortionBox()->isChecked());
    // Ticking the box swaps in PREZZO2 from the dish.
    EXPECT_EQ(price->text(), QStringLiteral("7,00")); // the half portion's price
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), price);
    price->selectAll();
    // The dot typed is shown as a comma, the form every amount field displays.
    type(QStringLiteral("12.50"));
    EXPECT_EQ(price->text(), QStringLiteral("12,50"));
    // Three back-tabs retrace price, half-portion box and course list, landing back on "Registra".
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    ASSERT_EQ(focused(), save);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), add);
    auto lines = bills::lines(data.db(), id);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].quantita, Decimal(2));
    EXPECT_EQ(lines[0].portata, 2);
    EXPECT_TRUE(lines[0].flgMezzaporzione);
    EXPECT_EQ(lines[0].prezzoun, test::RestaurantData::money("12.50"));
    // The typed unit price replaces the half-portion price: 2 × 12.50 = 25.
    EXPECT_EQ(lines[0].totale, Decimal(25));

    // A weighed dish: the weight takes the focus after the quantity.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), code);
    type(QStringLiteral("0000016"));
    press(Qt::Key_Return);
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    // For a weighed dish the weight field is enabled and follows the quantity.
    ASSERT_EQ(focused(), weight);
    type(QStringLiteral("250"));
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), save);
    EXPECT_EQ(price->text(), QStringLiteral("11,00")); // 11.25 to the whole unit
    press(Qt::Key_Return);
    lines = bills::lines(data.db(), id);
    ASSERT_EQ(lines.size(), 2);
    // The weight is kept in grams, and the stored total is the rounded 11 shown in the price field
    // and in the grid.
    EXPECT_EQ(lines[1].pesogr, 250);
    EXPECT_EQ(lines[1].totale, Decimal(11));
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
    EXPECT_EQ(window.grid()->model()->index(1, BillLines::Total).data().toString(),
              QStringLiteral("11,00"));
    // 36.00 of dishes and two covers at 2.00.
    EXPECT_EQ(window.caption(QStringLiteral("A pagare"))->text(), QStringLiteral("40,00"));

    // F4 in the code opens the dish search; Esc drops the line.
    ASSERT_EQ(focused(), add);
    press(Qt::Key_Return);
    type(QStringLiteral("SPAG"));
    // The answer is queued before F4, so the search returns at once with that code; the request
    // count shows that exactly one search was made.
    data.dialogs.answerPick(QStringLiteral("0000001"));
    press(Qt::Key_F4);
    EXPECT_EQ(data.dialogs.takePickRequests().size(), 1);
    EXPECT_EQ(code->text(), QStringLiteral("0000001"));
    EXPECT_EQ(focused(), quantity);
    // Esc on the quantity drops the unsaved line: the window stays, the focus returns to
    // "Aggiungi", and the store still holds two lines.
    press(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(focused(), add);
    EXPECT_EQ(bills::lines(data.db(), id).size(), 2);

    // Esc does not leave the window: only "Uscita" does, storing the state.
    press(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.command(QStringLiteral("Uscita")), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The amount to pay stored on exit matches the caption shown before it.
    EXPECT_EQ(bills::header(data.db(), id)->apagare, Decimal(40));
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

// Keeps the HTML of each report sent to preview, so a test can check what was rendered; returning
// true reports the preview as done.
class RecordingViewer : public ReportViewer {
public:
    bool preview(const RenderedReport& report) override {
        shown << report.html;
        return true;
    }
    QStringList shown;
};

// The print commands follow the bill: not while a line is being entered,
// "solo righe nuove" only for the kitchen ticket, and after the pre-bill the
// bill is closed for service.
// Enter on the line's notes saves the line, never the "Annulla" after it.
TEST(BillWindow, EnterOnTheNotesSavesTheLine) {
    FieldNavigation::install();
    test::RestaurantData data;
    data.dish(QStringLiteral("0000001"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), "11.00");
    const int id = data.bill();
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(id)));
    BillWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    press(Qt::Key_Return);
    type(QStringLiteral("0000001"));
    press(Qt::Key_Return);
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    // The loop is bounded, so if Notes is never reached the assertion below fails instead of
    // looping forever.
    for (int i = 0; i < 5 && focused() != window.field(Field::Notes); ++i) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), window.field(Field::Notes));
    type(QStringLiteral("senza sale"));
    press(Qt::Key_Return);
    const auto lines = bills::lines(data.db(), id);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].note, QStringLiteral("senza sale"));
    // Saving from the notes returns the screen to Idle.
    EXPECT_EQ(screen.mode(), BillScreen::Mode::Idle);
}

TEST(BillWindow, ThePrintCommandsFollowTheBill) {
    // The template's header defines a query named testa, and its body prints the bill id.
    // InstallDir points at the folder holding it, so the pre-bill renders this file into the
    // recording viewer.
    test::TestHome home;
    home.write(QStringLiteral("modelli/risto_preconto.rpt"),
               "<!--velmora\ntesta = SELECT * FROM risto_contitesta\n-->\n"
               "<p>{{#testa}}PRECONTO {{id}}{{/testa}}</p>\n");
    test::RestaurantData data;
    RecordingViewer viewer;
    data.run.InstallDir = home.path() + QStringLiteral("/modelli/");
    data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
    data.run.reportViewer = &viewer;
    const int id = data.bill();
    data.line(id, QStringLiteral("0000001"), 1);
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(id)));
    BillWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPushButton* print = window.command(QStringLiteral("Stampa"));
    QPushButton* preBill = window.command(QStringLiteral("Preconto"));
    QCheckBox* newOnly = nullptr;
    // Found by accessible name; if several boxes matched, the last one would win.
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        if (box->accessibleName() == QLatin1String("solo righe nuove")) {
            newOnly = box;
        }
    }
    ASSERT_NE(print, nullptr);
    ASSERT_NE(preBill, nullptr);
    ASSERT_NE(newOnly, nullptr);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(preBill->isEnabled());
    EXPECT_TRUE(newOnly->isEnabled());

    // While a line is being entered, both print commands are off; Esc in the code restores them,
    // and processEvents lets queued updates run before the check.
    QTest::mouseClick(window.command(QStringLiteral("Aggiungi")), Qt::LeftButton);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(preBill->isEnabled());
    QTest::keyClick(window.field(Field::Code), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(print->isEnabled());

    for (QRadioButton* option : window.findChildren<QRadioButton*>()) {
        if (option->accessibleName() == QLatin1String("Elenco")) {
            QTest::mouseClick(option, Qt::LeftButton);
        }
    }
    // The chosen radio button sets the screen's print option directly.
    EXPECT_EQ(screen.printing().option, BillPrinting::Option::List);
    EXPECT_FALSE(newOnly->isEnabled());

    // The confirmation is answered yes in advance; takeQuestions then checks its text.
    data.dialogs.answerAsk(true);
    QTest::mouseClick(preBill, Qt::LeftButton);
    EXPECT_EQ(data.dialogs.takeQuestions(),
              QStringList{QStringLiteral("Vuoi proprio chiudere questo conto ?")});
    ASSERT_EQ(viewer.shown.size(), 1);
    EXPECT_TRUE(viewer.shown[0].contains(QStringLiteral("PRECONTO ") + QString::number(id)));
    // After the pre-bill, the bill is marked PRE-CONTO in both the store and the status caption;
    // adding lines and a second pre-bill are disabled, while plain printing stays on.
    EXPECT_EQ(bills::header(data.db(), id)->rifdoc, QStringLiteral("PRE-CONTO"));
    EXPECT_EQ(window.caption(QStringLiteral("Stato"))->text(), QStringLiteral("PRE-CONTO"));
    EXPECT_FALSE(preBill->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("Aggiungi"))->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

// "Modifica" opens the header: the covers count in the totals as they are
// left, the discount is stored when left, "Salva" stores the rest, Esc
// drops what was typed.
TEST(BillWindow, TheHeaderIsEditedAndTheTotalsFollow) {
    FieldNavigation::install();
    test::RestaurantData data;
    const int id = data.bill(); // 2 covers at 2.00
    data.line(id, QStringLiteral("CARB"), 1, "84.50");
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(id)));
    BillWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QLineEdit* covers = window.field(Field::Covers);
    QPushButton* document = window.command(QStringLiteral("Ricev./Fatt./Add."));
    ASSERT_NE(document, nullptr);
    // Covers are read-only until the header is opened; while it is being edited, the document
    // command and "Uscita" are disabled.
    EXPECT_TRUE(covers->isReadOnly());
    EXPECT_TRUE(document->isEnabled());
    QTest::mouseClick(window.command(QStringLiteral("Modifica testata")), Qt::LeftButton);
    EXPECT_FALSE(covers->isReadOnly());
    EXPECT_EQ(focused(), covers);
    EXPECT_FALSE(document->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("Uscita"))->isEnabled());

    covers->selectAll();
    type(QStringLiteral("3"));
    press(Qt::Key_Tab);
    // Leaving the covers recomputes their total, 3 × 2.00 = 6,00, before anything is saved.
    EXPECT_EQ(window.caption(QStringLiteral("Totale coperti"))->text(), QStringLiteral("6,00"));
    window.field(Field::Discount)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("10"));
    press(Qt::Key_Tab);
    // The discount is written to the header as soon as the field is left, before "Salva". To pay:
    // 84.50 + 6.00 − 10.00 = 80,50.
    EXPECT_EQ(bills::header(data.db(), id)->totsconto, Decimal(10));
    EXPECT_EQ(window.field(Field::Discount)->text(), QStringLiteral("10,00"));
    EXPECT_EQ(window.caption(QStringLiteral("A pagare"))->text(), QStringLiteral("80,50"));

    QTest::mouseClick(window.command(QStringLiteral("Salva")), Qt::LeftButton);
    // "Salva" stores the covers and the new amount to pay and makes the covers read-only again.
    EXPECT_EQ(bills::header(data.db(), id)->coperti, 3);
    EXPECT_EQ(bills::header(data.db(), id)->apagare, test::RestaurantData::money("80.50"));
    EXPECT_TRUE(covers->isReadOnly());
    EXPECT_TRUE(document->isEnabled());

    QTest::mouseClick(window.command(QStringLiteral("Modifica testata")), Qt::LeftButton);
    covers->selectAll();
    type(QStringLiteral("9"));
    // Esc leaves header editing without closing the window: the typed 9 is dropped, the stored 3
    // returns to the field, and the database is untouched.
    press(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(covers->text(), QStringLiteral("3"));
    EXPECT_TRUE(covers->isReadOnly());
    EXPECT_EQ(bills::header(data.db(), id)->coperti, 3);
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

// The document type and "A menù fisso" are the screen's as soon as they are
// chosen: a command that shows the window again keeps them.
TEST(BillWindow, TheClosingChoicesAreTheScreensAtOnce) {
    FieldNavigation::install();
    test::RestaurantData data;
    // The two RISTO_TIPDOC settings give the type list the entries it needs, at least two as
    // asserted below.
    data.setting(QStringLiteral("RISTO_TIPDOC_R1"), {}, QStringLiteral("R1"));
    data.setting(QStringLiteral("RISTO_TIPDOC_F1"), {}, QStringLiteral("F1"));
    const int id = data.bill();
    data.line(id, QStringLiteral("CARB"), 1, "84.50");
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(id)));
    BillWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QComboBox* types = window.documentTypeList();
    QCheckBox* fixedMenu = window.fixedMenuBox();
    ASSERT_GE(types->count(), 2);
    ASSERT_EQ(types->currentIndex(), screen.documentType);
    ASSERT_FALSE(fixedMenu->isChecked());
    // Picks whichever index is not current: Up reaches index 0 and Down reaches index 1.
    const int chosen = screen.documentType == 0 ? 1 : 0;
    types->setFocus(Qt::MouseFocusReason);
    press(chosen == 0 ? Qt::Key_Up : Qt::Key_Down);
    QTest::mouseClick(fixedMenu, Qt::LeftButton);
    // The screen fields change at once, with no save step in between.
    EXPECT_EQ(screen.documentType, chosen);
    EXPECT_TRUE(screen.fixedMenu);

    // Adding a line and then dropping it shows the window again from the screen; both choices
    // survive.
    QTest::mouseClick(window.command(QStringLiteral("Aggiungi")), Qt::LeftButton);
    press(Qt::Key_Escape);
    EXPECT_EQ(types->currentIndex(), chosen);
    EXPECT_TRUE(fixedMenu->isChecked());
    QTest::mouseClick(fixedMenu, Qt::LeftButton);
    // Unticking clears the screen's flag just as promptly.
    EXPECT_FALSE(screen.fixedMenu);
    EXPECT_TRUE(data.dialogs.takeMessages().isEmpty());
}

// "Apri Conto" from the keyboard: table, Enter, covers, Enter... "Registra".
// Assistive tools toggle the half-portion box without a click: the price
// follows all the same, and back.
TEST(BillWindow, TheHalfPortionBoxFollowsAToggleWithoutAClick) {
    FieldNavigation::install();
    test::RestaurantData data;
    data.dish(QStringLiteral("0000001"), QStringLiteral("SPAGHETTI ALLA CARBONARA"), "11.00",
              "7.00");
    BillScreen screen(data.run);
    ASSERT_TRUE(screen.open(QString::number(data.bill())));
    BillWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.command(QStringLiteral("Aggiungi"))->click();
    ASSERT_EQ(focused(), window.field(Field::Code));
    type(QStringLiteral("0000001"));
    press(Qt::Key_Return);
    QLineEdit* price = window.field(Field::Price);
    ASSERT_EQ(price->text(), QStringLiteral("11,00"));
    // toggle() changes the state without any mouse or key event, and the price still follows both
    // ways.
    window.halfPortionBox()->toggle();
    EXPECT_EQ(price->text(), QStringLiteral("7,00"));
    window.halfPortionBox()->toggle();
    EXPECT_EQ(price->text(), QStringLiteral("11,00"));
}

TEST(OpenBillDialog, ABillOpensFromTheKeyboard) {
    FieldNavigation::install();
    test::RestaurantData data;
    data.hall(QStringLiteral("1"));
    data.table(QStringLiteral("007"), QStringLiteral("1"));
    data.codeRow("ADD", QStringLiteral("1"), QStringLiteral("MARCO"));
    // The hall and the fixed time given here become the new bill's hall and orario.
    OpenBillScreen screen(data.run, QStringLiteral("1"), QTime(13, 10));
    OpenBillDialog dialog(screen, data.run);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(focused(), dialog.field(OpenBillScreen::Field::Table));
    type(QStringLiteral("7"));
    press(Qt::Key_Return);
    // The short table number is completed to the stored three-digit code when Enter is pressed.
    EXPECT_EQ(dialog.field(OpenBillScreen::Field::Table)->text(), QStringLiteral("007"));
    ASSERT_EQ(focused(), dialog.field(OpenBillScreen::Field::Covers));
    type(QStringLiteral("4"));
    // The waiter list, its code copied, then on to "Registra".
    press(Qt::Key_Return);
    // Down picks the first waiter in the list; Enter is pressed at most six times to reach
    // "Registra", so a missing stop fails the assertion instead of looping forever.
    press(Qt::Key_Down);
    for (int i = 0; i < 6 && focused() != dialog.saveButton(); ++i) {
        press(Qt::Key_Return);
    }
    ASSERT_EQ(focused(), dialog.saveButton());
    EXPECT_EQ(dialog.field(OpenBillScreen::Field::Waiter)->text(), QStringLiteral("1"));
    press(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // newId gives the id of the header that the accepted dialog wrote.
    const auto bill = bills::header(data.db(), screen.newId());
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->tavolo, QStringLiteral("007"));
    EXPECT_EQ(bill->coperti, 4);
    EXPECT_EQ(bill->cameriere, QStringLiteral("1"));
    EXPECT_EQ(bill->orario, QStringLiteral("13:10"));
}

} // namespace
} // namespace velmora
