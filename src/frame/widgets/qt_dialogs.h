#pragma once

#include "frame/dialogs.h"

#include <QHash>
#include <QList>
#include <functional>
#include <typeindex>
#include <unordered_map>

class QWidget;

namespace velmora {

// The operator's side of the dialogs port: real message boxes and choosers.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void tell(const QString& message, const QString& title, MessageIcon icon) override;
    bool ask(const QString& question, const QString& title, bool defaultYes) override;
    std::optional<QString> prompt(const QString& question, const QString& title,
                                  const QString& initial) override;
    QString chooseFile(const QString& title, const QString& startDir,
                       const QString& filters) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    PickResult pick(const PickRequest& request) override;
    ScreenResult openScreen(const ScreenRequest& request) override;
    // The wait window with "Annulla".
    WaitEnd waitUntil(const QString& message, const QString& title,
                      const std::function<bool()>& done, int timeoutMs, int pollMs) override;

    // Each subsystem registers the windows of its pickers.
    using Picker = std::function<PickResult(const PickRequest&, QWidget* parent)>;
    void registerPicker(PickerKind kind, Picker picker) {
        pickers_.insert(kind, std::move(picker));
    }
    // ... and the windows of the screens others open, one opener per request
    // struct: registerScreen<BillRequest>([](const BillRequest&, QWidget*) {...}).
    template <class Request>
    void registerScreen(std::function<ScreenResult(const Request&, QWidget* parent)> opener) {
        screens_.insert_or_assign(
            std::type_index(typeid(Request)),
            Registered{[opener = std::move(opener)](const ScreenRequest& request, QWidget* parent) {
                           return opener(*request.as<Request>(), parent);
                       },
                       ScreenRequest(Request{})});
    }
    // Every screen registered, each as a request with its fields left empty.
    QList<ScreenRequest> registeredScreens() const;

private:
    QWidget* parent_;
    QHash<PickerKind, Picker> pickers_;
    using Opener = std::function<ScreenResult(const ScreenRequest&, QWidget* parent)>;
    struct Registered {
        Opener open;
        ScreenRequest empty;
    };
    std::unordered_map<std::type_index, Registered> screens_;
};

} // namespace velmora
