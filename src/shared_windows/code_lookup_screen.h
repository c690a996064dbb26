#pragma once

#include "frame/lookup_store.h"
#include "shared_windows/picker_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

struct RunContext;

// The code-table lookup window: one row of a code table, chosen from a list.
// The caller names the table by its lookup kind (and an argument for the
// kinds that take one). Lines: the code, a TAB and the description; for
// AnyTable the description and the id formatted "00000". Choosing hands back
// the code left-trimmed and the description cut to 25 characters; AnyTable
// hands back the numeric id.
class CodeLookupScreen : public PickerModel {
public:
    // callerTitle is used by the kinds whose title the caller gives (AnyTable).
    CodeLookupScreen(RunContext& run, LookupKind kind, QString argument = {},
                     QString callerTitle = {});

    static QString defaultTitle() { return QStringLiteral("Ricerca :"); }

    LookupKind lookupKind() const { return kind_; }
    // Loading: clears PickedValue and PickedDescription and sets LookupOpen.
    void load() { openLookup(); }
    // Fills the list with the kind's rows, selects the first one and sets the title. An unknown
    // kind, or a table that is not one of the program's own, is told to the operator and nothing is
    // read: false.
    bool fill();
    const QString& title() const { return title_; }

protected:
    Choice choiceAt(int row) const override;
    void listCleared() override { rows_.clear(); }

private:
    // The window's title for a kind; "" for a kind it does not know.
    QString titleOf(LookupKind kind) const;

    LookupKind kind_;
    QString argument_;
    QString callerTitle_;
    QString title_;
    QList<CodeRow> rows_;
};

} // namespace velmora
