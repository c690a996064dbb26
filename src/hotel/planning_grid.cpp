/*
 * Builds the booking planning's week grid, with one row per room and one cell per day. nightCell
 * works out a stay's appearance once: its text, its notes as the tooltip, and colours by room
 * type, confirmation, document and state. grid() then copies that cell onto each day the stay
 * covers. At the ordinary level, nights without a document before the working date less 15 days
 * are drawn empty.
 */
#include "hotel/planning_grid.h"

#include <QHash>

namespace velmora::planning {

namespace {

const QString kDayFormat = QStringLiteral("dd/MM/yyyy");
// Text and reference of a cell, before the booking id.
constexpr int kCellText = 60;
// At the standard level, nights this many days before the working date hide
// unless a document was issued for the booking.
constexpr int kHiddenAfterDays = 15;

const QColor kTestText(255, 0, 0);
const QColor kDocumentedText(0, 0, 255);
const QColor kPreBillText(255, 0, 255);
const QColor kNotReadyText(255, 255, 255);

} // namespace

// dayOfWeek is 1 on Monday, so a Wednesday (3) moves back 2 days and a Monday stays where it is.
Week Week::of(const QDate& day) {
    return Week{day.addDays(1 - day.dayOfWeek())};
}

QString Week::caption() const {
    return QStringLiteral("SETTIMANA DAL ") + monday.toString(kDayFormat) + QStringLiteral(" AL ") +
           sunday().toString(kDayFormat);
}

QString Week::heading(int index) const {
    static const QStringList names{QStringLiteral("Lunedì"),    QStringLiteral("Martedì"),
                                   QStringLiteral("Mercoledì"), QStringLiteral("Giovedì"),
                                   QStringLiteral("Venerdì"),   QStringLiteral("Sabato"),
                                   QStringLiteral("Domenica")};
    // Names are padded or cut to 10 characters so the dates line up: "Mercoledì" (9) gets one
    // space. An index outside 0..6 gives a blank name.
    return names.value(index).leftJustified(10, QLatin1Char(' '), true) +
           day(index).toString(kDayFormat);
}

QColor typeColour(int posti) {
    switch (posti) {
    case 1:
        return {224, 224, 224};
    case 2:
        return {192, 255, 192};
    case 3:
        return {255, 192, 192};
    case 4:
        return {128, 255, 128};
    case 5:
        return {128, 255, 255};
    case 6:
        return {255, 128, 0};
    default:
        return {255, 0, 0}; // a room type the list does not have
    }
}

const QColor& toConfirmColour() {
    static const QColor colour(255, 255, 0);
    return colour;
}

const QColor& notReadyColour() {
    static const QColor colour(64, 0, 0);
    return colour;
}

bool documented(const QString& reference) {
    // The reference begins with its year: its leading digits are its value.
    const QString text = reference.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit()) {
        ++digits;
    }
    // "123/15" gives 123 and counts as documented, "0015/2" gives 15, while "", "/15" and "000/1"
    // give 0 and do not.
    return text.left(digits).toLongLong() > 0;
}

// Cutting at kCellText drops the " [id" suffix, and simplified() collapses the padding.
QString Cell::shown() const {
    return text.left(kCellText).simplified();
}

// Name and reference are padded to exactly kCellText characters before " [" and the id, so shown()
// can cut at a fixed position. The not-ready check runs last, so it overrides both the background
// and any text colour chosen before it.
Cell nightCell(const PlannedStay& stay) {
    Cell cell;
    cell.bookingId = stay.id;
    cell.text = (stay.guestName + QLatin1Char(' ') + stay.riferimento)
                    .leftJustified(kCellText, QLatin1Char(' '), true) +
                QStringLiteral(" [") + QString::number(stay.id);
    cell.tooltip = (stay.nota + QLatin1Char(' ') + stay.nota2).trimmed();
    cell.background = stay.daConfermare ? toConfirmColour() : typeColour(stay.posti);
    cell.bold = stay.arrivato;
    if (stay.flgTest) {
        cell.foreground = kTestText;
    } else if (documented(stay.document)) {
        cell.foreground = kDocumentedText;
    } else if (stay.status == BookingStatus::PreBilled) {
        cell.foreground = kPreBillText;
    }
    if (stay.nonPronta) {
        cell.background = notReadyColour();
        cell.foreground = kNotReadyText;
    }
    return cell;
}

// Rooms are matched by trimmed upper-case code, so a stay on " 7a" lands on row "7A", and stays in
// unlisted rooms are skipped. When two stays cover the same night, the later one in the list
// overwrites the earlier one's cell.
Grid grid(const QStringList& rooms, const QList<PlannedStay>& stays, const Week& week,
          const Viewer& viewer) {
    Grid g;
    g.week = week;
    g.rooms = rooms;
    g.cells.resize(rooms.size());
    QHash<QString, int> rowOf;
    for (int row = 0; row < rooms.size(); ++row) {
        rowOf.insert(rooms.at(row).trimmed().toUpper(), row);
    }
    // Only nights strictly before this date are hidden.
    const QDate hiddenBefore = viewer.workingDate.addDays(-kHiddenAfterDays);
    for (const PlannedStay& stay : stays) {
        const auto row = rowOf.constFind(stay.camera.trimmed().toUpper());
        if (row == rowOf.constEnd()) {
            continue;
        }
        const bool hidesOld = viewer.ordinaryLevel && !documented(stay.document);
        const Cell night = nightCell(stay);
        for (int day = 0; day < kDays; ++day) {
            const QDate date = week.day(day);
            // Both ends are inclusive: a stay from Monday's datainizio to Wednesday's datafine
            // fills Monday, Tuesday and Wednesday.
            if (date < stay.datainizio || date > stay.datafine) {
                continue;
            }
            // A hidden night is drawn empty, like the day of no booking.
            g.cells[*row][day] = hidesOld && date < hiddenBefore ? Cell{} : night;
        }
    }
    return g;
}

} // namespace velmora::planning
