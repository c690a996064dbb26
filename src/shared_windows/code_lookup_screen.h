#pragma once

#include "frame/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

struct RunContext;

// The code-table lookup window: one row of a code table, chosen from a list.
// The caller names the table by its lookup kind (and an argument for the
// kinds that take one); the choice goes back through PickedValue and
// PickedDescription, and LookupOpen is set while the window is up.
class CodeLookupScreen {
public:
    // The lookup kinds of the tables this program reads.
    enum LookupKind : int {
        VatCodes = 1,
        PaymentTerms = 3,
        GoodsCategories = 6,
        PaymentTypes = 15,
        Operators = 16,
        CustomerDestinations = 21, // argument: the customer's account
        Models = 36,               // argument: the goods category, may be empty
        DepartmentCategories = 66, // argument: the department
        MacroCategories = 67,
        CategoriesGroup1 = 68,
        CategoriesGroup2 = 69,
        DishCategories = 70,
        AnyTable = 800, // argument: the table; title: the caller's
    };

    // callerTitle is used by the kinds whose title the caller gives (800).
    CodeLookupScreen(RunContext& run, int lookupKind, QString argument = {},
                     QString callerTitle = {});

    static QString defaultTitle() { return QStringLiteral("Ricerca :"); }
    // Every kind the window knows, in ascending order.
    static QList<int> kinds();

    int lookupKind() const { return kind_; }
    // Loading: clears PickedValue and PickedDescription and sets LookupOpen.
    void load();
    // Fills the list with the kind's rows, selects the first one and sets the title. An unknown
    // kind, or a table that is not one of the program's own, is told to the operator and nothing is
    // read: false.
    bool fill();
    const QString& title() const { return title_; }

    // Lines: the code, a TAB and the description; for kind 800 the
    // description and the id formatted "00000".
    const QStringList& lines() const { return lines_; }
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row) { currentRow_ = row; }

    // "&Ok", Enter, F12 or a double click: hands the selected row back and
    // closes. The code is left-trimmed and the description cut to 25
    // characters; kind 800 hands back the numeric id.
    PickResult choose();
    // Esc: nothing chosen.
    PickResult cancel();

private:
    struct Row {
        QString code;
        QString description;
        QVariant id;
    };
    struct Statement {
        QString title;
        QString sql;
        QVariantList params;
    };
    bool statementFor(Statement& out);
    void close();

    RunContext& run_;
    int kind_;
    QString argument_;
    QString callerTitle_;
    QString title_;
    QList<Row> rows_;
    QStringList lines_;
    int currentRow_ = -1;
};

} // namespace velmora
