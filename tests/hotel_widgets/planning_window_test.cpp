#include "hotel/booking_screen.h"
#include "hotel/hotel_fixture.h"
#include "hotel/planning_screen.h"
#include "hotel/widgets/planning_window.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Double-clicking a day asks the booking screen for its booking, or for a
// new booking of the room from that day; the cells carry the grid's colours.
TEST(PlanningWindow, ADoubleClickedDayOpensItsBooking) {
    test::HotelData data;
    data.room(QStringLiteral("101"));
    data.room(QStringLiteral("102"));
    // Tuesday and Wednesday of the working date's week, the guest arrived.
    const int stay = data.booking(QStringLiteral("102"), "08/12/2026", "09/12/2026");
    data.db().updateRecords(QStringLiteral("Alb_Prenotazioni"), {{QStringLiteral("id"), stay}},
                            {{QStringLiteral("ARRIVATO"), true},
                             {QStringLiteral("riferimento"), QStringLiteral("GITA")},
                             {QStringLiteral("Nota"), QStringLiteral("CULLA")}});
    PlanningWindow window(std::make_unique<PlanningScreen>(data.run), data.run);
    window.resize(1200, 500);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Planning"));
    EXPECT_EQ(window.weekCaption()->text(),
              QStringLiteral("SETTIMANA DAL 07/12/2026 AL 13/12/2026"));
    QTableView* grid = window.grid();
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 8);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Camera"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Mercoledì\n09/12/2026"));
    const QModelIndex night = model->index(1, 3);
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("102"));
    EXPECT_EQ(night.data(PlanningGridModel::BookingIdRole).toInt(), stay);
    EXPECT_EQ(night.data().toString(), QStringLiteral("GITA"));
    // The whole of what the cell may cut, then the booking and its notes.
    EXPECT_EQ(night.data(Qt::ToolTipRole).toString(),
              QStringLiteral("GITA\nPrenotazione n. %1\nCULLA").arg(stay));
    EXPECT_EQ(night.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
    EXPECT_TRUE(night.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->index(1, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    // The days share the width; the room column stays narrow.
    EXPECT_LT(grid->columnWidth(0), grid->columnWidth(1));
    EXPECT_LE(std::abs(grid->columnWidth(1) - grid->columnWidth(7)), 1);
    // Each day has room for twenty characters of a name, and the week fits
    // a screen of 1366 points.
    const QString name = QStringLiteral("BIANCHI ROSSI MARIA ");
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(name));
    EXPECT_LE(window.minimumSizeHint().width(), 1366 - 40);

    auto doubleClick = [&](int row, int column, bool opens = true) {
        if (opens) {
            data.dialogs.answerScreen([](const ScreenRequest&) { return ScreenResult{}; });
        }
        const QPoint centre = grid->visualRect(model->index(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        return data.dialogs.takeScreenRequests();
    };
    QList<ScreenRequest> opened = doubleClick(1, 3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].is<BookingRequest>()) << opened[0].name();
    EXPECT_EQ(test::requestOf<BookingRequest>(opened[0]), BookingRequest{.id = stay});

    opened = doubleClick(0, 6);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(
        test::requestOf<BookingRequest>(opened[0]),
        (BookingRequest{.room = QStringLiteral("101"), .date = QStringLiteral("12/12/2026")}));
    // The week was drawn again, and the chosen day stays chosen.
    EXPECT_EQ(grid->currentIndex(), model->index(0, 6));
    // The room column opens nothing.
    EXPECT_TRUE(doubleClick(0, 0, false).isEmpty());

    // Forward a week with its button, then a typed date.
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->accessibleName() == QLatin1String("Settimana successiva >>")) {
            b->click();
        }
    }
    EXPECT_EQ(window.weekCaption()->text(),
              QStringLiteral("SETTIMANA DAL 14/12/2026 AL 20/12/2026"));
    window.dateField()->setText(QStringLiteral("01/03/2027"));
    QMetaObject::invokeMethod(window.dateField(), "editingFinished");
    EXPECT_EQ(window.weekCaption()->text(),
              QStringLiteral("SETTIMANA DAL 01/03/2027 AL 07/03/2027"));
}

} // namespace
} // namespace velmora
