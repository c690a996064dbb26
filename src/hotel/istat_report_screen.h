#pragma once

#include "hotel/duties/istat_store.h"
#include "hotel/month_report_screen.h"

namespace velmora {

// "Movimento ISTAT": the guests' movement of a month, day by day, as the
// statistics office wants it: printed, and written as the region's upload file.
class IstatReportScreen : public MonthReportScreen {
public:
    using MonthReportScreen::MonthReportScreen;

    QString title() const override { return QStringLiteral("Movimento ISTAT"); }
    QString exportCaption() const override { return QStringLiteral("File &XML"); }
    QStringList captions() const override;
    int rowCount() const override { return int(month_.days.size()); }
    QString cell(int row, int column) const override;
    bool isNumber(int column) const override { return column > 0; }
    QString summary() const override;

private:
    void read(const QDate& first) override;
    QString copyForPrint() override;
    QStringList printFormulas() const override;
    QString exportName() const override;
    QString writeExport(const QString& path) override;

    hotel::istat_data::Month month_;
};

} // namespace velmora
