/*
 * Tests the hotel accounts situation window over one priced stay in room 101, from 01/12 to
 * 03/12/2026, with a reference and a BAR charge. The fixture builds a SituationScreen with a file
 * opener that does nothing, sets its from date, and wraps it in a SituationWindow. extract()
 * presses the window's &Estrai button. The tests check the extracted row and totals, check that
 * the grid model resets before any rows appear, and check that leaving the customer field shows
 * the account name for a known code.
 */
#include "frame/process_launcher.h"
#include "hotel/hotel_fixture.h"
#include "hotel/situation_screen.h"
#include "hotel/widgets/situation_window.h"
#include "support/model_reset_check.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Reports success for any path without opening anything.
struct NoOpener : FileOpener {
    bool open(const QString&) override { return true; }
};

// One stay of two nights with a charge, and the window over it.
class SituationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.run.TempDatabasePath = home.path() + QStringLiteral("/temp_risto.db");
        // At level 2 the import button stays hidden, as ExtractsAndShowsTheTotals checks.
        data.run.AccessLevel = 2;
        data.pricedRoom(QStringLiteral("101"));
        const int stay = data.booking(QStringLiteral("101"), "01/12/2026", "03/12/2026", "50");
        data.db().execute(
            QStringLiteral("UPDATE alb_prenotazioni SET riferimento = 'ROSSI' WHERE id = ?"),
            {stay});
        data.charge(stay, QStringLiteral("BAR"), "2", "4");
        auto screen = std::make_unique<SituationScreen>(data.run, opener);
        screen->fromDate = QStringLiteral("01/12/2026");
        window = std::make_unique<SituationWindow>(std::move(screen), data.run);
    }

    void extract() {
        QPushButton* button = nullptr;
        for (auto* b : window->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("&Estrai")) {
                button = b;
            }
        }
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir home;
    test::HotelData data;
    NoOpener opener;
    std::unique_ptr<SituationWindow> window;
};

// The window lists what "&Estrai" finds, with its totals below; the import
// is shown only at the assistance's level.
TEST_F(SituationWindowTest, ExtractsAndShowsTheTotals) {
    window->resize(1280, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Situazione Conti Albergo"));
    EXPECT_FALSE(window->importButton()->isVisible());

    extract();
    QAbstractItemModel* model = window->grid()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("04/12/2026"));
    // Column 14 holds 158,00, which is the 150,00 of nights plus the 8,00 of charges shown in the
    // totals label.
    EXPECT_EQ(model->index(0, 14).data().toString(), QStringLiteral("158,00"));
    EXPECT_EQ(window->totals()->text(),
              QStringLiteral("Totali:   Pernottamenti 150,00   Addebiti 8,00"));
}

// "&Estrai" fills the grid: the reset comes before the rows.
TEST_F(SituationWindowTest, TheGridResetsBeforeShowingTheExtract) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The checker is attached after show, so it counts only what extract does to the model.
    test::ResetCheck check(window->grid()->model());
    extract();
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    // GE rather than EQ leaves open how many resets one extract makes; what matters is that no
    // change comes before a reset.
    EXPECT_GE(check.changedResets(), 1);
    EXPECT_EQ(check.changedEarly(), 0);
}

// Leaving the customer shows the name of the code just typed beside it.
TEST_F(SituationWindowTest, LeavingTheCustomerShowsTheNameOfTheCodeTyped) {
    // One account whose rifconto joins mastro 0201 and codice 000A, so typing 0201000A finds ROSSI
    // SRL and 0201000B finds nothing.
    data.db().insertRecord(QStringLiteral("piacon"),
                           {{QStringLiteral("mastro"), QStringLiteral("0201")},
                            {QStringLiteral("codice"), QStringLiteral("000A")},
                            {QStringLiteral("rifconto"), QStringLiteral("0201000A")},
                            {QStringLiteral("ragsoc"), QStringLiteral("ROSSI SRL")}});
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* customer = nullptr;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == QLatin1String("Cliente")) {
            customer = edit;
        }
    }
    ASSERT_NE(customer, nullptr);
    const auto shown = [&](const QString& text) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text() == text) {
                return true;
            }
        }
        return false;
    };
    // The company's name after its code, none after a code of no account.
    const struct {
        const char* typed;
        bool named;
    } cases[] = {
        {"0201000A", true},
        {"0201000B", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        customer->setFocus();
        // selectAll makes the typed code replace the previous case's text rather than add to it.
        // Tab leaves the field, which is when the name is shown, so the second case also proves
        // that the earlier name is cleared.
        customer->selectAll();
        QTest::keyClicks(customer, QLatin1String(c.typed));
        QTest::keyClick(customer, Qt::Key_Tab);
        EXPECT_EQ(shown(QStringLiteral("ROSSI SRL")), c.named);
    }
}

} // namespace
} // namespace velmora
