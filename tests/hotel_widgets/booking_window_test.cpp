#include "frame/widgets/field_rules.h"
#include "hotel/hotel_fixture.h"
#include "hotel/widgets/booking_window.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Field = BookingScreen::Field;

using test::focused;
using test::press;
using test::type;

// A receptionist books room 101 for three nights with the keyboard alone:
// the arrival, Enter, the nights, Enter, the room, Enter, the type with the
// arrows, Enter, the guest, then Alt+R; the new booking closes the window.
TEST(BookingWindow, ARoomIsBookedWithTheKeyboardOnly) {
    FieldNavigation::install();
    test::HotelData data;
    data.pricedRoom(QStringLiteral("101"), [](int band, int n) { return band == 1 ? 80 + n : 0; });
    const int guest = data.bandedGuest(QStringLiteral("ROSSI MARIO"), 2);
    BookingScreen screen(data.run);
    screen.openNew();
    BookingWindow window(screen, data.run);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Gestione Prenotazione"));
    EXPECT_FALSE(window.command(QStringLiteral("Conto"))->isEnabled());

    ASSERT_EQ(focused(), window.field(Field::Arrival));
    type(QStringLiteral("100327"));
    press(Qt::Key_Return);
    EXPECT_EQ(window.field(Field::Arrival)->text(), QStringLiteral("10/03/2027"));
    ASSERT_EQ(focused(), window.field(Field::Nights));
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(window.caption(QStringLiteral("Data Partenza"))->text(),
              QStringLiteral("13/03/2027"));
    ASSERT_EQ(focused(), window.field(Field::Room));
    // A room code takes letters and digits only.
    type(QStringLiteral("1' 0-1"));
    EXPECT_EQ(window.field(Field::Room)->text(), QStringLiteral("101"));
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), window.roomTypeList());
    press(Qt::Key_Down);
    press(Qt::Key_Down); // "Matrimoniale"
    EXPECT_EQ(window.roomTypeList()->currentText(), QStringLiteral("Matrimoniale"));
    EXPECT_EQ(window.field(Field::Price)->text(), QStringLiteral("20,00"));
    // The computed price is said in the window's status line; the keys go on.
    EXPECT_EQ(window.caption(QStringLiteral("Avviso"))->text(),
              QStringLiteral("Attenzione! Prezzo camera calcolato"));
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), window.field(Field::Guest));
    type(QString::number(guest));
    press(Qt::Key_Return);
    EXPECT_EQ(window.caption(QStringLiteral("Nominativo ospite"))->text(),
              QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(window.caption(QStringLiteral("Fascia"))->text(), QStringLiteral("B"));
    EXPECT_EQ(window.field(Field::Price)->text(), QStringLiteral("82,00"));
    EXPECT_EQ(window.caption(QStringLiteral("TOTALE"))->text(), QStringLiteral("246,00"));
    EXPECT_TRUE(data.dialogs.takeTexts().isEmpty());

    // Enter on through the other fields to "&Registra", and Enter.
    QPushButton* save = window.command(QStringLiteral("Registra"));
    for (int i = 0; i < 12 && focused() != save; ++i) {
        press(Qt::Key_Return);
    }
    ASSERT_EQ(focused(), save);
    press(Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    ASSERT_GT(screen.resultId(), 0);
    const auto saved = bookings::read(data.db(), screen.resultId());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->camera, QStringLiteral("101"));
    EXPECT_EQ(saved->nights(), 3);
    EXPECT_EQ(saved->posti, 2);
    EXPECT_EQ(saved->idOspite, guest);
    EXPECT_EQ(saved->prezzoGiorno, Decimal(82));
}

// A room already booked for the nights: the refusal is told and the window
// stays open with what was typed, whether saved with Enter, Alt+R or a click.
TEST(BookingWindow, ARefusedOverlapKeepsTheWindowOpenWithWhatWasTyped) {
    FieldNavigation::install();
    test::HotelData data;
    data.pricedRoom(QStringLiteral("101"));
    data.booking(QStringLiteral("101"), "11/03/2027", "12/03/2027");
    for (const char* how : {"Enter", "Alt+R", "click"}) {
        SCOPED_TRACE(how);
        BookingScreen screen(data.run);
        screen.openNew(QStringLiteral("101"), QStringLiteral("10/03/2027"));
        BookingWindow window(screen, data.run);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(focused(), window.field(Field::Arrival));
        press(Qt::Key_Return);
        type(QStringLiteral("3"));
        press(Qt::Key_Return);
        window.roomTypeList()->setFocus();
        press(Qt::Key_Down);
        press(Qt::Key_Down); // "Matrimoniale"
        data.dialogs.takeTexts();
        window.field(Field::Reference)->setText(QStringLiteral("FAMIGLIA BIANCHI"));
        QPushButton* save = window.command(QStringLiteral("Registra"));
        if (QLatin1String(how) == QLatin1String("Enter")) {
            save->setFocus();
            press(Qt::Key_Return);
        } else if (QLatin1String(how) == QLatin1String("Alt+R")) {
            test::pressCommand(Qt::Key_R);
        } else {
            QTest::mouseClick(save, Qt::LeftButton);
        }
        QTest::qWait(50);
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("La camera è occupata nel periodo richiesto")});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.result(), 0);
        EXPECT_EQ(screen.arrival, QStringLiteral("10/03/2027"));
        EXPECT_EQ(window.field(Field::Nights)->text(), QStringLiteral("3"));
        EXPECT_EQ(window.field(Field::Reference)->text(), QStringLiteral("FAMIGLIA BIANCHI"));
        EXPECT_EQ(focused(), window.field(Field::Arrival));
        EXPECT_EQ(data.count(QStringLiteral("alb_prenotazioni")), 1);
        // Saved once more as it is: refused again, still open.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(data.dialogs.takeTexts(),
                  QStringList{QStringLiteral("La camera è occupata nel periodo richiesto")});
        EXPECT_TRUE(window.isVisible());
        window.close();
    }
}

} // namespace
} // namespace velmora
