/*
 * Fills the monthly report screen's hooks for the ISTAT guest movement. read() loads an
 * istat_data::Month for the given first day into month_, and the list, summary, print and export
 * all derive from that stored month. Nothing else re-reads the database, so the list, the print
 * and the file all show the month last extracted.
 */
#include "hotel/istat_report_screen.h"

#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"

#include <QLocale>
#include <algorithm>

namespace velmora {

QStringList IstatReportScreen::captions() const {
    return {QStringLiteral("Giorno"),       QStringLiteral("Presenti notte prec."),
            QStringLiteral("Arrivi"),       QStringLiteral("Partenze"),
            QStringLiteral("Presenti"),     QStringLiteral("Camere occupate"),
            QStringLiteral("Camere libere")};
}

// Columns follow captions(). Column 0 shows the day in Italian as a short weekday name followed by
// dd/MM/yyyy. Free rooms are the structure's rooms less the occupied ones, with a floor of 0: 20
// rooms with 22 occupied show 0, not -2.
QString IstatReportScreen::cell(int row, int column) const {
    const istat::Day& day = month_.days.at(row);
    switch (column) {
    case 0:
        return QLocale(QLocale::Italian, QLocale::Italy)
            .toString(day.day, QStringLiteral("ddd dd/MM/yyyy"));
    case 1:
        return QString::number(day.presentBefore);
    case 2:
        return QString::number(day.arrivals);
    case 3:
        return QString::number(day.departures);
    case 4:
        return QString::number(day.present);
    case 5:
        return QString::number(day.roomsOccupied);
    case 6:
        return QString::number(std::max(0, month_.structure.rooms - day.roomsOccupied));
    default:
        return {};
    }
}

// Empty until a month has been read, because first_ is set only by extract(). Arrivals are split
// by each residence figure's foreign flag, while presences are summed over all residences whatever
// that flag.
QString IstatReportScreen::summary() const {
    if (!first_.isValid()) {
        return {};
    }
    int italians = 0;
    int foreigners = 0;
    int presences = 0;
    for (const istat::Day& day : month_.days) {
        for (const istat::ResidenceFigures& r : day.byResidence) {
            (r.foreign ? foreigners : italians) += r.arrivals;
            presences += r.presences;
        }
    }
    QString text = QStringLiteral("Arrivi: %1 (italiani %2, stranieri %3) - Presenze: %4 - "
                                  "Camere: %5 - Letti: %6")
                       .arg(italians + foreigners)
                       .arg(italians)
                       .arg(foreigners)
                       .arg(presences)
                       .arg(month_.structure.rooms)
                       .arg(month_.structure.beds);
    // A blank structure code is still reported, so the missing setting shows under the list.
    if (month_.structure.code.isEmpty()) {
        text += QStringLiteral(" - Manca il codice della struttura (impostazione ISTAT_CODICE)");
    }
    return text;
}

// month() receives the database and a settings store built for this read.
void IstatReportScreen::read(const QDate& first) {
    SettingsStore settings(*run_.db, *run_.dialogs);
    month_ = hotel::istat_data::month(*run_.db, settings, first);
}

// Opens the temporary database at the run's path and fills its tables from month_. The returned
// name is the layout that the base class prints.
QString IstatReportScreen::copyForPrint() {
    hotel::istat_data::copyForPrint(*schema::openTemp(run_.TempDatabasePath), month_);
    return QStringLiteral("alb-istat.rpt");
}

// The name takes the form Istat_<code>_<yyyyMM>.xml from the month read; a blank code puts
// "struttura" in its place.
QString IstatReportScreen::exportName() const {
    const QString code =
        month_.structure.code.isEmpty() ? QStringLiteral("struttura") : month_.structure.code;
    return QStringLiteral("Istat_%1_%2.xml").arg(code, first_.toString(QStringLiteral("yyyyMM")));
}

QString IstatReportScreen::writeExport(const QString& path) {
    return hotel::istat_data::writeMonthXml(month_, path);
}

// These totals come from the day figures, while summary() takes its totals from byResidence.
QStringList IstatReportScreen::printFormulas() const {
    int arrivals = 0;
    int presences = 0;
    for (const istat::Day& day : month_.days) {
        arrivals += day.arrivals;
        presences += day.present;
    }
    return {
        ReportRequest::formula(QStringLiteral("struttura"), month_.structure.code),
        ReportRequest::formula(QStringLiteral("camere"), QString::number(month_.structure.rooms)),
        ReportRequest::formula(QStringLiteral("letti"), QString::number(month_.structure.beds)),
        ReportRequest::formula(QStringLiteral("arrivi"), QString::number(arrivals)),
        ReportRequest::formula(QStringLiteral("presenze"), QString::number(presences))};
}

} // namespace velmora
