#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Starts the outside programs (start-up script, remote assistance, order
// terminal connector) without waiting for them.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace velmora
