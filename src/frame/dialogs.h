#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Critical, Question };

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
};

} // namespace velmora
