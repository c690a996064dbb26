#pragma once

#include "frame/lookup_kinds.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The pickers other screens open to turn a fragment into a code.
enum class PickerKind {
    CodeLookup,    // one row of a code table, by lookup kind
    AccountSearch, // a customer, supplier or ledger account
    DishSearch,    // a dish
    TownSearch,    // a town of the municipalities' list: "town|province|postcode"
};

// What a screen asks the dialogs port to pick.
struct PickRequest {
    PickRequest() = default;
    // A picker by its kind: the code lookup of a table (argument and title for
    // the kinds that take them), or the dish search from a starting text.
    PickRequest(PickerKind picker, LookupKind lookup, QString lookupArgument = {},
                QString callerTitle = {})
        : kind(picker), lookupKind(lookup), argument(std::move(lookupArgument)),
          title(std::move(callerTitle)) {}
    PickRequest(PickerKind picker, QString startText)
        : kind(picker), argument(std::move(startText)) {}
    // The account search over one kind of accounts, from a starting text.
    PickRequest(AccountSearchKind accounts, QString startText = {})
        : kind(PickerKind::AccountSearch), accountKind(accounts), argument(std::move(startText)) {}

    PickerKind kind = PickerKind::CodeLookup;
    LookupKind lookupKind = LookupKind::None;                     // the code lookup's table
    AccountSearchKind accountKind = AccountSearchKind::Customers; // the account search's accounts
    QString argument; // the code lookup's argument, or the initial search text
    QString title;    // the caller's title, where the kind takes one
};

// What a picker hands back; an empty value means nothing was chosen.
struct PickResult {
    QString value;
    QString description;
};

// A screen one screen opens over another, modally. Each screen declares its
// own request: a struct with what the screen needs as named fields and a
// `kScreenName` for messages, kept beside the screen model of the subsystem
// that owns it (in shared_windows when an earlier subsystem opens it). The
// frame carries the request without knowing it; the opener registered for
// that struct receives it typed.
class ScreenRequest {
public:
    template <class Request>
    requires(!std::is_same_v<std::decay_t<Request>, ScreenRequest>) ScreenRequest(
        Request request) // NOLINT: implicit, so a request reads as the screen it opens
        : type_(typeid(Request)), name_(Request::kScreenName),
          value_(std::make_shared<const Request>(std::move(request))) {}

    std::type_index type() const { return type_; }
    // The screen's name, for messages and test failures.
    const char* name() const { return name_; }
    template <class Request> bool is() const { return type_ == typeid(Request); }
    // The request as its own struct, or null when it opens another screen.
    template <class Request> const Request* as() const {
        return is<Request>() ? static_cast<const Request*>(value_.get()) : nullptr;
    }

private:
    std::type_index type_;
    const char* name_;
    std::shared_ptr<const void> value_;
};

// What the screen hands back when it closes.
struct ScreenResult {
    bool accepted = false;
    QVariantMap values;
};

// How a wait for something outside the program ended.
enum class WaitEnd { Done, Cancelled, TimedOut };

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
    // Folder chooser; empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& startDir) = 0;
    // Opens a picker modally and returns its choice.
    virtual PickResult pick(const PickRequest& request) = 0;
    // Opens another screen modally and waits until it is closed.
    virtual ScreenResult openScreen(const ScreenRequest& request) = 0;
    // Waits until `done` says yes (asked every `pollMs`), the operator
    // cancels ("Annulla") or `timeoutMs` pass, showing the message meanwhile;
    // the program keeps answering. Without an operator it only waits.
    virtual WaitEnd waitUntil(const QString& message, const QString& title,
                              const std::function<bool()>& done, int timeoutMs, int pollMs);
};

} // namespace velmora
