#pragma once

#include "hotel/duties/tourist_tax_return_store.h"
#include "hotel/month_report_screen.h"

namespace velmora {

// "Rendiconto Imposta di Soggiorno": what the hotel collected for the
// municipality in a month, stay by stay, with the nights exempt by reason:
// printed, and written as a workbook.
class TaxReturnScreen : public MonthReportScreen {
public:
    using MonthReportScreen::MonthReportScreen;

    QString title() const override { return QStringLiteral("Rendiconto Imposta di Soggiorno"); }
    QString exportCaption() const override { return QStringLiteral("Esporta &xlsx"); }
    QStringList captions() const override;
    int rowCount() const override { return int(return_.stays.size()); }
    QString cell(int row, int column) const override;
    bool isNumber(int column) const override { return column == 0 || column >= 5; }
    QString summary() const override;

    const hotel::tax::MonthlyReturn& monthlyReturn() const { return return_; }

private:
    void read(const QDate& first) override;
    QString copyForPrint() override;
    QStringList printFormulas() const override;
    QString exportName() const override;
    QString writeExport(const QString& path) override;

    hotel::tax::MonthlyReturn return_;
};

} // namespace velmora
