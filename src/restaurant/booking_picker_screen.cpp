/*
 * Lists the bookings a bill's day can be charged to as fixed-width text rows and returns the id of
 * the one chosen. load parses the day, fetches the bookings and builds rows_ in the same order as
 * bookings_. A row index given to confirm therefore points at the matching booking, so confirm
 * relies on a successful load.
 */
#include "restaurant/booking_picker_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"

namespace velmora {

namespace {

// Board 1 and 2 each get a letter and any other value three blanks, so every row keeps the same
// width.
QString boardMarker(int board) {
    switch (board) {
    case 1:
        return QStringLiteral(" M ");
    case 2:
        return QStringLiteral(" C ");
    default:
        return QStringLiteral("   ");
    }
}

// A column of the row: the text's characters as they are seen, composed (Ü,
// not U followed by its diaeresis), cut to the width without parting a
// character from its accent or a pair of surrogates, then padded.
QString column(const QString& text, qsizetype width) {
    QString composed = text.normalized(QString::NormalizationForm_C);
    if (composed.size() > width) {
        qsizetype cut = width;
        // Backs up while the character at the cut is a combining mark or the second half of a
        // surrogate pair. Example: at width 5, an accent at index 5 moves the cut to 4, dropping
        // its base letter as well.
        while (cut > 0 && (composed.at(cut).isMark() || composed.at(cut).isLowSurrogate())) {
            --cut;
        }
        composed.truncate(cut);
    }
    // A text cut short of width is padded back with spaces, keeping the columns aligned.
    return composed.leftJustified(width, QLatin1Char(' '));
}

} // namespace

BookingPickerScreen::BookingPickerScreen(RunContext& run) : run_(run) {}

bool BookingPickerScreen::load(const QString& dayText) {
    // An unparsable text gives an invalid date; the lists are cleared before the check, so a
    // failed load leaves nothing to confirm.
    day_ = QDate::fromString(dayText.trimmed(), QStringLiteral("dd/MM/yyyy"));
    bookings_.clear();
    rows_.clear();
    if (!day_.isValid()) {
        run_.dialogs->tell(QStringLiteral("Data del conto non valida: ") + dayText,
                           QStringLiteral("Attenzione!"));
        return false;
    }
    bookings_ = roomcharge::bookingsOn(*run_.db, day_);
    for (const ChargeableBooking& b : bookings_) {
        rows_ << rowText(b);
    }
    return true;
}

QString BookingPickerScreen::title() const {
    return QStringLiteral("Prenotazioni del ") + day_.toString(QStringLiteral("dd/MM/yyyy"));
}

QString BookingPickerScreen::headerLine() {
    // Over the board marker its word, over the id (right-aligned) its name.
    return QStringLiteral("CAM.").leftJustified(5) + QLatin1Char(' ') +
           QStringLiteral("RIFERIMENTO").leftJustified(30) + QLatin1Char(' ') +
           QStringLiteral("PENS.") + QStringLiteral("NUMERO").rightJustified(8);
}

QString BookingPickerScreen::rowText(const ChargeableBooking& b) {
    return column(b.room, 5) + QLatin1Char(' ') + column(b.reference, 30) + QLatin1Char(' ') +
           boardMarker(b.board) + QString::number(b.id).rightJustified(10);
}

int BookingPickerScreen::confirm(int row) {
    // Cleared first, so a refused or out-of-range confirmation hands back nothing.
    run_.PickedValue = QString();
    if (row < 0 || row >= bookings_.size()) {
        return 0;
    }
    const ChargeableBooking& b = bookings_.at(row);
    if (b.board == 1 || b.board == 2) {
        const auto answer = run_.dialogs->prompt(
            QStringLiteral("Questa camera è assoggettata ad un regime di mezza persione / "
                           "pensione completa. Per addebitare il conto alla camera di gita la "
                           "password SOLVANTE"),
            QStringLiteral("Attenzione!"));
        // No answer or a different word refuses; the comparison ignores case and surrounding
        // spaces.
        if (!answer ||
            answer->trimmed().compare(QLatin1String("SOLVANTE"), Qt::CaseInsensitive) != 0) {
            return 0;
        }
    }
    run_.PickedValue = b.id;
    return b.id;
}

} // namespace velmora
