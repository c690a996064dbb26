#pragma once

#include "frame/report/report_request.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

class FileOpener;
struct RunContext;

// A report of one month for an office (the statistics' guest movement, the
// municipality's tourist tax): the month typed as "mm/aaaa", its rows
// listed, printed through a layout and written as the office's file into the
// export folder.
class MonthReportScreen {
public:
    MonthReportScreen(RunContext& run, FileOpener& opener);
    virtual ~MonthReportScreen() = default;

    virtual QString title() const = 0;

    QString month; // "mm/aaaa"; the month before the working date's at first

    // "&Estrai": reads the month typed; a month not understood is told.
    bool extract();
    void print();
    // Writes the office's file of the month and opens it.
    void exportFile();
    virtual QString exportCaption() const = 0;

    virtual QStringList captions() const = 0;
    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // The numbers' columns, aligned to the right.
    virtual bool isNumber(int column) const = 0;
    // The month's totals, under the list.
    virtual QString summary() const = 0;

protected:
    // Reads the month that begins on `first`.
    virtual void read(const QDate& first) = 0;
    // Fills the print's tables of the temporary database; the layout to print.
    virtual QString copyForPrint() = 0;
    // The print's values besides the month: its totals, "name= 'value'".
    virtual QStringList printFormulas() const = 0;
    // The file's name and its writing; the writing returns why it failed.
    virtual QString exportName() const = 0;
    virtual QString writeExport(const QString& path) = 0;

    RunContext& run_;
    FileOpener& opener_;
    QDate first_; // the month read; invalid before the first reading
};

} // namespace velmora
