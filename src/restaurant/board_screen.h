#pragma once

#include "restaurant/board_store.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

class ProcessLauncher;
struct RunContext;

// Opens "Riepilogo totali conti": the takings of the period the board left.
struct RestaurantSummaryRequest {
    static constexpr const char* kScreenName = "Riepilogo totali conti";
    bool operator==(const RestaurantSummaryRequest&) const = default;
};

// The takings of the bills by payment: the payment code (trimmed; "XXX" when
// there is none), or "ALB", "PRE" and "DIFF" for room charges, pre-bills and
// deferred documents; from 17 o'clock on a bill counts as dinner. The
// descriptions are the payment types' (by code in upper case). Rows by code.
QList<TotalsRow> boardTotals(const QList<BoardRow>& rows,
                             const QMap<QString, QString>& descriptions);

// "Situazione Conti Ristorante": the bills of a period with their states, and
// the commands on them.
class BoardScreen {
public:
    BoardScreen(RunContext& run, ProcessLauncher& launcher);

    static QString title() { return QStringLiteral("Situazione Conti Ristorante"); }

    // The filters as typed; the dates start at the working date.
    QString hall; // "" for every hall
    QString fromDate;
    QString toDate;
    QString reference;
    int stateIndex = 0;
    int testIndex = 0;
    QString table;
    QString customer;

    static QStringList stateChoices();
    static QStringList testChoices();
    void loadHalls();
    // Code and description of each hall, by code.
    const QList<QPair<QString, QString>>& halls() const { return halls_; }

    // The test filter shows only when F11 asks for it, and only to operator 01.
    bool testFilterVisible() const { return testFilterVisible_; }
    // F11; true when the filter's visibility changed.
    bool toggleTestFilter();
    // The technician reopens bills; the assistance moves archives.
    bool reopenAvailable() const;
    bool transferAvailable() const;

    // Leaving the fields: the table as "007", the dates completed, the
    // customer's company name.
    void tableLeft();
    // False, with a message, when the text is no date.
    bool fromDateLeft() { return dateLeft(fromDate); }
    bool toDateLeft() { return dateLeft(toDate); }
    void customerLeft();
    const QString& customerName() const { return customerName_; }
    // The account search from the customer field's text.
    void searchCustomer();

    // "&Estrai": brings the selected bills' states up to date and lists them.
    // False when a filter is not valid (the operator was told).
    bool extract();
    const QList<BoardRow>& rows() const { return rows_; }
    // The grid's current row: its bill becomes the one the commands act on
    // (and goes into PickedText).
    void select(int row);
    // The row of the bill the commands act on; -1 when it is not listed.
    int currentRow() const;
    int selectedId() const { return selectedId_; }

    void newBill();           // "&Nuovo"
    void newBillAndService(); // F2
    // "Ma&ppa": the map of the chosen hall (of the first without one), then
    // the list again.
    void openMap();
    void manage();        // F3
    void remove();        // "&Elimina"
    void reopen();        // "&Riapri", at level 2
    void totals();        // "&Totali"
    void print();         // "&Stampa"
    void startTerminal(); // "Ter&minale"
    void transfer();      // "&Trasferimento archivio", at level 3

    // Where the order terminal's program is installed.
    static QString terminalProgram(const QString& installDir);

private:
    bool dateLeft(QString& field);
    // The filter from the fields; nullopt when a field is not valid (told).
    std::optional<BoardFilter> filter();
    void reload(int positionOn);
    bool billStillThere(int id);
    void serve(int id);

    RunContext& run_;
    ProcessLauncher& launcher_;
    QList<QPair<QString, QString>> halls_;
    QString customerName_;
    bool testFilterVisible_ = false;
    QList<BoardRow> rows_;
    int selectedId_ = 0;
};

} // namespace velmora
