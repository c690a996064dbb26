#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The pickers other screens open to turn a fragment into a code.
enum class PickerKind {
    CodeLookup,    // one row of a code table, by lookup kind
    AccountSearch, // a customer, supplier or ledger account
    DishSearch,    // a dish
};

struct PickRequest {
    PickerKind kind = PickerKind::CodeLookup;
    int lookupKind = 0; // code lookup kind, or account search kind (0, 1, 2)
    QString argument;   // the code lookup's argument, or the initial search text
    QString title;      // the caller's title, where the kind takes one
};

// What a picker hands back; an empty value means nothing was chosen.
struct PickResult {
    QString value;
    QString description;
};

// The screens one screen opens over another, modally.
enum class ScreenKind {
    CodeTable,      // params: "mode" (halls, tables, waiters), "hall" for the tables
    TableGenerator, // params: "hall"
    DishEditor,     // params: "code", the dish to show first (may be empty)
};

// A screen to open, with everything it needs as explicit parameters.
struct ScreenRequest {
    ScreenKind kind = ScreenKind::CodeTable;
    QVariantMap params;
};

// What the screen hands back when it closes.
struct ScreenResult {
    bool accepted = false;
    QVariantMap values;
};

// How screen models talk to the operator. The program answers with real Qt
// dialogs; tests answer from a script and record every message.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void tell(const QString& message, const QString& title,
                      MessageIcon icon = MessageIcon::None) = 0;
    // Yes/No question; returns true for Yes.
    virtual bool ask(const QString& question, const QString& title, bool defaultYes) = 0;
    // Input box; std::nullopt when cancelled.
    virtual std::optional<QString> prompt(const QString& question, const QString& title,
                                          const QString& initial = {}) = 0;
    // File chooser; empty when cancelled. filters like "Eseguibili (*.exe)".
    virtual QString chooseFile(const QString& title, const QString& startDir,
                               const QString& filters) = 0;
    // Opens a picker modally and returns its choice.
    virtual PickResult pick(const PickRequest& request) = 0;
    // Opens another screen modally and waits until it is closed.
    virtual ScreenResult openScreen(const ScreenRequest& request) = 0;
};

} // namespace velmora
