#pragma once

#include "frame/dialogs.h"

namespace velmora {

// The operator of the command line: messages go to standard error, questions
// take their default answer.
class ConsoleDialogs : public Dialogs {
public:
    void tell(const QString& message, const QString& title, MessageIcon icon) override;
    bool ask(const QString& question, const QString& title, bool defaultYes) override;
    std::optional<QString> prompt(const QString& question, const QString& title,
                                  const QString& initial) override;
    QString chooseFile(const QString& title, const QString& startDir,
                       const QString& filters) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    PickResult pick(const PickRequest& request) override;
    // No screen opens on the command line.
    ScreenResult openScreen(const ScreenRequest& request) override;
};

} // namespace velmora
