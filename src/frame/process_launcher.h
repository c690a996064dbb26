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

// Opens a file with the desktop's program for its kind (a workbook with the
// spreadsheet program), without waiting for it.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual bool open(const QString& path) = 0;
};

class DesktopFileOpener : public FileOpener {
public:
    bool open(const QString& path) override;
};

} // namespace velmora
