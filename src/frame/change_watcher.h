#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;

namespace velmora {

class Database;

// Hears of the changes other workstations commit, so that the screens that
// list shared data follow them without an "Estrai". On PostgreSQL the
// changes are announced on the database's change channel in the writing
// transaction and heard on a connection of the watcher's own; on SQLite the
// file's data version is read twice a second. Announcements close together
// are gathered into one `changed`.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ChangeWatcher(const QString& location, QObject* parent = nullptr);
    ~ChangeWatcher() override;

    // Whether a change of `tables` (empty: not known which) concerns a
    // screen that lists rows of `watched` (lower-case table names).
    static bool concerns(const QSet<QString>& tables, const QStringList& watched);

signals:
    // Tables written by committed changes; empty when not known which (SQLite,
    // or announcements missed while the server was away).
    void changed(const QSet<QString>& tables);

private:
    void open();
    void heard(const QString& payload);
    void check();
    void gathered();

    QString location_;
    std::unique_ptr<Database> db_;
    qint64 version_ = 0;
    QString session_; // the listening session's server process
    bool listening_ = false;
    bool unknown_ = false; // something changed, not known what
    QSet<QString> pending_;
    QTimer* poll_;
    QTimer* gather_;
};

} // namespace velmora
