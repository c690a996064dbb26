#pragma once

#include "frame/dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

struct RunContext;

// Which accounts the search lists: the customers' master, the suppliers'
// master, or every other ledger account.
enum class AccountSearchKind { Customers = 0, Suppliers = 1, Accounts = 2 };

// The column the typed text is looked for in.
enum class AccountSearchBy { Description, AccountCode, City, TaxNumber };

// The account search window: turns a fragment of a name, city, code or tax
// number into an 8-character account code of `piacon`. The choice goes back
// through PickedValue and PickedDescription; LookupOpen is set while it is up.
class AccountSearchScreen {
public:
    // kind is the caller's search kind (0, 1, 2); initialText the text to start from.
    AccountSearchScreen(RunContext& run, int kind, QString initialText);

    // Opening: sets LookupOpen, clears PickedValue, ticks the contains option
    // where the installation asks for it and puts the initial text in the
    // field. Returns true when the focus goes to the list; the search has then
    // run already.
    bool open();

    QString title() const;
    AccountSearchKind kind() const { return kind_; }
    // Plain ledger accounts: city and tax number options and the two filters are hidden.
    bool accountMode() const { return kind_ == AccountSearchKind::Accounts; }
    // The first option's caption.
    QString descriptionCaption() const;
    // The master of this window's accounts.
    QString master() const;

    // What the operator sets.
    QString findText;
    AccountSearchBy searchBy = AccountSearchBy::Description;
    bool contains = false;          // "&Trova anche quelli che contengono i caratteri indicati"
    bool withoutFiscalCode = false; // "Senza codice fiscale"
    bool showDeactivated = false;   // "Mostra anche i &disattivati"

    // Runs the search and fills the list; the first line is selected.
    void search();
    const QStringList& lines() const { return lines_; }
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row) { currentRow_ = row; }

    // "&Ok [F12]", Enter, F12 or a double click: hands the selected line back
    // (an empty value when none is selected) and closes.
    PickResult choose();
    // "&Annulla [ESC]": nothing chosen.
    PickResult cancel();

private:
    QString statement(QVariantList& params) const;
    void close();

    RunContext& run_;
    AccountSearchKind kind_;
    QString initialText_;
    QStringList lines_;
    bool listedByCode_ = false; // the layout of the lines in the list
    int currentRow_ = -1;
};

} // namespace velmora
