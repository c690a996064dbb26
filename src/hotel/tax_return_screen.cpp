/*
 * Shows a month's tourist tax return as a table, a summary line, print formulas and a workbook
 * export, all drawn from the MonthlyReturn that read last filled. copyForPrint writes that return
 * into the temporary database and returns the name of the report to print over it. writeExport
 * passes the same return to the workbook writer.
 */
#include "hotel/tax_return_screen.h"

#include "frame/database.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/duties/tourist_tax_return_export.h"

namespace velmora {

namespace {

QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QStringList TaxReturnScreen::captions() const {
    return {
        QStringLiteral("Prenotazione"),  QStringLiteral("Camera"),       QStringLiteral("Ospite"),
        QStringLiteral("Arrivo"),        QStringLiteral("Partenza"),     QStringLiteral("Ospiti"),
        QStringLiteral("Notti tassate"), QStringLiteral("Notti esenti"), QStringLiteral("Importo")};
}

// Columns follow captions(): 0 booking, 1 room, 2 guest, 3 and 4 arrival and departure as
// dd/MM/yyyy, 5 guests, 6 and 7 taxed and exempt nights, and 8 the formatted amount. Any other
// column is empty, and row must be below rowCount().
QString TaxReturnScreen::cell(int row, int column) const {
    const hotel::tax::ReturnStay& s = return_.stays.at(row);
    switch (column) {
    case 0:
        return QString::number(s.bookingId);
    case 1:
        return s.room;
    case 2:
        return s.guest;
    case 3:
        return dayText(s.arrival);
    case 4:
        return dayText(s.departure);
    case 5:
        return QString::number(s.guests);
    case 6:
        return QString::number(s.nightsTaxed);
    case 7:
        return QString::number(s.nightsExempt);
    case 8:
        return input::formatAmount(s.amount);
    default:
        return {};
    }
}

QString TaxReturnScreen::summary() const {
    // There is no summary while first_ is not a valid date.
    if (!first_.isValid()) {
        return {};
    }
    QString text = QStringLiteral("Ospiti: %1 - Notti tassate: %2 - Notti esenti: %3 - "
                                  "Imposta: %4")
                       .arg(return_.guests)
                       .arg(return_.nightsTaxed)
                       .arg(return_.nightsExempt)
                       .arg(input::formatAmount(return_.amount));
    QStringList reasons;
    for (const hotel::tax::ExemptNights& e : return_.exempt) {
        // Each exemption is written as, for example, the reason followed by "4 notti (2 ospiti)",
        // with ospite when there is a single guest. The "Esenti" part is added only when at least
        // one exemption exists.
        reasons << QStringLiteral("%1 %2 notti (%3 %4)")
                       .arg(e.reason)
                       .arg(e.nights)
                       .arg(e.guests)
                       .arg(e.guests == 1 ? QStringLiteral("ospite") : QStringLiteral("ospiti"));
    }
    if (!reasons.isEmpty()) {
        text += QStringLiteral(" - Esenti: ") + reasons.join(QStringLiteral("; "));
    }
    return text;
}

void TaxReturnScreen::read(const QDate& first) {
    SettingsStore settings(*run_.db, *run_.dialogs);
    return_ = hotel::tax::monthlyReturn(*run_.db, settings, first);
}

QString TaxReturnScreen::copyForPrint() {
    hotel::tax::copyForPrint(*schema::openTemp(run_.TempDatabasePath), return_);
    // The caller prints the returned report over the data just copied.
    return QStringLiteral("alb-tassa.rpt");
}

QString TaxReturnScreen::exportName() const {
    // The name carries the year and month of first_ in yyyyMM form.
    return QStringLiteral("ImpostaSoggiorno_%1.xlsx")
        .arg(first_.toString(QStringLiteral("yyyyMM")));
}

QString TaxReturnScreen::writeExport(const QString& path) {
    return hotel::tax::writeReturnWorkbook(path, return_);
}

QStringList TaxReturnScreen::printFormulas() const {
    // These are named values handed to the report: the return's totals, with the tax as formatted
    // text.
    return {ReportRequest::formula(QStringLiteral("ospiti"), QString::number(return_.guests)),
            ReportRequest::formula(QStringLiteral("notti_tassate"),
                                   QString::number(return_.nightsTaxed)),
            ReportRequest::formula(QStringLiteral("notti_esenti"),
                                   QString::number(return_.nightsExempt)),
            ReportRequest::formula(QStringLiteral("imposta"), input::formatAmount(return_.amount))};
}

} // namespace velmora
