#pragma once

#include "frame/lookup_store.h"
#include "shared_windows/picker_model.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

struct RunContext;

// The column the typed text is looked for in.
enum class AccountSearchBy { Description, AccountCode, City, TaxNumber };

// The account search window: turns a fragment of a name, city, code or tax
// number into an 8-character account code of `piacon`.
class AccountSearchScreen : public PickerModel {
public:
    // initialText: the text to start from.
    AccountSearchScreen(RunContext& run, AccountSearchKind kind, QString initialText);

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

protected:
    // The code and the name, read back from the line by its layout.
    Choice choiceAt(int row) const override;

private:
    // The accounts of the search as the operator set it.
    QList<AccountRow> accounts() const;

    AccountSearchKind kind_;
    QString initialText_;
    bool listedByCode_ = false; // the layout of the lines in the list
};

} // namespace velmora
