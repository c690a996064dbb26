#pragma once

#include "frame/dialogs.h"
#include "frame/shared_values.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velmora {

class ChangeWatcher;
class Database;
class ProcessLauncher;
class ReportViewer;

// Values the frame fills at start-up and every screen reads; one per run.
// Member names are the ones the whole program uses for them.
struct RunContext {
    QString DatabasePath;     // SQLite file path or postgresql:// URI
    QString TempDatabasePath; // local work database of the printing copies
    QString InstallDir;       // layouts, pictures, marker files; ends with a separator
    QString OperatorCode;     // 2 characters
    QString OperatorName;     // 20 characters
    QString WorkingDate;      // "dd/mm/yyyy"
    QString WorkingYear;      // last four characters of WorkingDate
    int AccessLevel = 1;      // 1, 2 or 3
    QString PriceFormat = QStringLiteral("###,##0.00");
    QString ValueFormat = QStringLiteral("###,##0.00");
    QVariant PickedValue;
    QString PickedText;
    QString PickedDescription;
    bool LookupOpen = false;
    int TableEditorMode = 0;
    QString CurrentProcName;
    // The period the last takings summary was computed for, "dd/mm/yyyy".
    QString PeriodStart;
    QString PeriodEnd;

    OperatorValues operatorValues;
    VatValues vat;
    CurrencyValues currency;
    Parameters parameters;

    Database* db = nullptr;               // the main database
    Dialogs* dialogs = nullptr;           // the operator
    ReportViewer* reportViewer = nullptr; // the preview window; none when headless
    ProcessLauncher* launcher = nullptr;  // starts outside programs; none: nothing is started
    ChangeWatcher* changes = nullptr; // other workstations' changes; none: lists wait for "Estrai"

    QDate workingDate() const {
        return QDate::fromString(WorkingDate, QStringLiteral("dd/MM/yyyy"));
    }
    void setWorkingDate(const QDate& date) {
        WorkingDate = date.toString(QStringLiteral("dd/MM/yyyy"));
        WorkingYear = WorkingDate.right(4);
    }
};

} // namespace velmora
