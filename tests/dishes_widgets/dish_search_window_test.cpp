/*
 * Drives the dish search window through the Qt dialogs port on four articles, three of them
 * dishes. It searches by description, switches a dish's menu mark behind a confirmation, extracts
 * again, chooses with Enter and leaves with Esc. pickDriven queues the driving code on a zero
 * timer, so it runs once the modal window is up inside windows.pick, then checks that the window
 * has closed. The choice comes back both as the PickResult and in the run state.
 */
#include "dishes/dish_search.h"
#include "dishes/widgets/dish_search_windows.h"
#include "frame/database.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/qt_dialogs.h"
#include "support/schema_database.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class DishSearchWindowTest : public ::testing::Test {
protected:
    DishSearchWindowTest() {
        // Installs field navigation before any window is built, and registers the dish pickers
        // with the windows so that pick can open the search.
        FieldNavigation::install();
        registerDishPickers(windows, data.run);
        // Only this dish has a half price and a note; it and TIRAMISU' start on the menu, while
        // PASTA SECCA, of kind 0, is never listed.
        dish("0000001", "PASTA E FAGIOLI", "9", "5.5", true, "della nonna", 99);
        dish("0000002", "PASTA ALLA NORMA", "1234.5", nullptr, false, "", 99);
        dish("0000003", "TIRAMISU'", "6", nullptr, true, "", 99);
        dish("0000004", "PASTA SECCA", "2", nullptr, false, "", 0);
    }

    void dish(const char* code, const char* description, const char* whole, const char* half,
              bool onMenu, const char* note, int type) {
        QVariantMap row{{QStringLiteral("CODART"), QLatin1String(code)},
                        {QStringLiteral("DESART"), QLatin1String(description)},
                        {QStringLiteral("PREZZO1"), QLatin1String(whole)},
                        {QStringLiteral("FLG_ATTIVOWEB"), onMenu},
                        {QStringLiteral("NOTE"), QLatin1String(note)},
                        {QStringLiteral("TIPOART"), type}};
        // Without a half price PREZZO2 stays unset, and the row then shows a half price of 0.
        if (half != nullptr) {
            row.insert(QStringLiteral("PREZZO2"), QLatin1String(half));
        }
        data.db().insertRecord(QStringLiteral("Articoli"), row);
    }

    // Opens the dish search through the dialogs port and drives its window once it is up.
    PickResult pickDriven(const QString& argument, std::function<void(QDialog&)> drive) {
        // The zero timer fires only once pick's modal loop is running, when the window exists.
        QTimer::singleShot(0, [drive] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no dish search window";
                return;
            }
            // Making the dialog active lets the focus checks hold; processEvents lets the
            // activation arrive first.
            QApplication::setActiveWindow(dialog);
            QApplication::processEvents();
            drive(*dialog);
            // A window left open is failed and rejected so that pick returns and the test does not
            // hang.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dish search window is still open";
                dialog->reject();
            }
        });
        return windows.pick({PickerKind::DishSearch, argument});
    }

    // Returns the first child of type T whose text matches, or nullptr after recording a failure.
    template <typename T> static T* named(QDialog& dialog, const QString& text) {
        for (T* widget : dialog.findChildren<T*>()) {
            if (widget->text() == text) {
                return widget;
            }
        }
        ADD_FAILURE() << "no widget " << text.toStdString();
        return nullptr;
    }

    test::TestHome home; // no marker files: additional descriptions shown
    test::SchemaDatabase data;
    QtDialogs windows;
};

TEST_F(DishSearchWindowTest, ListsSwitchesTheMenuMarkChoosesWithEnterAndCancelsWithEsc) {
    // code 12 + blank, description 45 + blank, two prices in 10 + blank, note 27, three blanks,
    // mark
    const QString norma = QStringLiteral("0000002").leftJustified(13) +
                          QStringLiteral("PASTA ALLA NORMA").leftJustified(46) +
                          QStringLiteral("  1.234,50          0 ") + QString(30, QLatin1Char(' '));
    // The half price 5,50 and the note fill the columns that norma leaves blank, and [X] marks it
    // as on the menu.
    const QString fagioli = QStringLiteral("0000001").leftJustified(13) +
                            QStringLiteral("PASTA E FAGIOLI").leftJustified(46) +
                            QStringLiteral("      9,00       5,50 ") +
                            QStringLiteral("della nonna").leftJustified(30) + QStringLiteral("[X]");

    const PickResult picked = pickDriven(QString(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ricerca Piatti"));
        EXPECT_EQ(dialog.accessibleName(), dialog.windowTitle());
        // While the window is up, the run state shows a lookup open.
        EXPECT_TRUE(data.run.LookupOpen);
        auto* text = dialog.findChild<QLineEdit*>();
        auto* list = dialog.findChild<QListWidget*>();
        // The search text has focus at first, and the list stays empty until an extraction.
        ASSERT_TRUE(text->hasFocus());
        EXPECT_EQ(text->accessibleName(), QStringLiteral("Testo da cercare"));
        EXPECT_EQ(list->count(), 0);
        ASSERT_NE(named<QLabel>(dialog, DishSearch::heading()), nullptr);
        auto* count = named<QLabel>(dialog, QStringLiteral("Articoli estratti: 0"));
        ASSERT_NE(count, nullptr);
        // Without a way to open the dish record, "Sc&heda" is off.
        EXPECT_FALSE(named<QPushButton>(dialog, QStringLiteral("Sc&heda"))->isEnabled());

        named<QRadioButton>(dialog, QStringLiteral("Ricerca per &Descrizione"))->click();
        // Return in the search text extracts and moves focus to the list, with the first row
        // current.
        QTest::keyClicks(text, QStringLiteral("pasta"));
        QTest::keyClick(text, Qt::Key_Return);
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->count(), 2); // "PASTA SECCA" is not a dish
        EXPECT_EQ(list->item(0)->text(), norma);
        EXPECT_EQ(list->item(1)->text(), fagioli);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(count->text(), QStringLiteral("Articoli estratti: 2"));

        // "Menu On/Off" on the first line: refused once, then confirmed.
        auto* menu = named<QPushButton>(dialog, QStringLiteral("Menu On/Off"));
        // Answers are used in order: the first click is refused and leaves the row as it was, the
        // second is accepted and appends the mark.
        data.dialogs.answerAsk(false);
        data.dialogs.answerAsk(true);
        QTest::mouseClick(menu, Qt::LeftButton);
        EXPECT_EQ(list->item(0)->text(), norma);
        QTest::mouseClick(menu, Qt::LeftButton);
        EXPECT_EQ(list->item(0)->text(), norma + QStringLiteral("[X]"));
        const QString question = QStringLiteral("Vuoi cambiare lo stato a menu' del piatto "
                                                "evidenziato 0000002 - PASTA ALLA NORMA ?");
        EXPECT_EQ(data.dialogs.takeQuestions(), (QStringList{question, question}));
        // Extracting again reads the new state back.
        QTest::mouseClick(named<QPushButton>(dialog, QStringLiteral("&Estrai")), Qt::LeftButton);
        // Estrai reads the database again, so the mark shown proves that the change was stored.
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), norma + QStringLiteral("[X]"));

        // Down then Enter chooses the second row, PASTA E FAGIOLI.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(picked.value, QStringLiteral("0000001"));
    EXPECT_EQ(picked.description, QStringLiteral("PASTA E FAGIOLI"));
    // The pick is also left in the run state, and the lookup is no longer open.
    EXPECT_EQ(data.run.PickedValue.toString(), picked.value);
    EXPECT_EQ(data.run.PickedDescription, picked.description);
    EXPECT_FALSE(data.run.LookupOpen);

    // A starting text extracts at once (by code); Esc leaves without a dish.
    const PickResult cancelled = pickDriven(QStringLiteral("00000"), [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_TRUE(list->hasFocus());
        // By code, "00000" matches the three dishes; 0000004 is of kind 0 and stays out.
        ASSERT_EQ(list->count(), 3);
        EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("0000003      TIRAMISU' ")));
        QTest::keyClick(list, Qt::Key_Escape);
    });
    // Esc returns an empty value and leaves PickedValue empty.
    EXPECT_EQ(cancelled.value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);
}

} // namespace
} // namespace velmora
