/*
 * Watches a database location on its own connection and emits changed with the tables written,
 * gathered over a short window. A poll timer drives check, which reopens a lost connection. On
 * PostgreSQL, check also listens again when the server session changes, and on SQLite it compares
 * the file's data version. Announcements reach heard, which collects table names and starts the
 * single-shot gather timer. gathered then emits those names, or an empty set when unknown_ says
 * what changed is not known.
 */
#include "frame/change_watcher.h"

#include "frame/database.h"

#include <QTimer>

namespace velmora {

namespace {

constexpr int kFilePollMs = 500;
constexpr int kServerCheckMs = 3000;
constexpr int kGatherMs = 150;

} // namespace

ChangeWatcher::ChangeWatcher(const QString& location, QObject* parent)
    : QObject(parent), location_(location), poll_(new QTimer(this)), gather_(new QTimer(this)) {
    gather_->setSingleShot(true);
    gather_->setInterval(kGatherMs);
    connect(gather_, &QTimer::timeout, this, &ChangeWatcher::gathered);
    connect(poll_, &QTimer::timeout, this, &ChangeWatcher::check);
    // A server is only checked for a changed session every 3 s, since changes arrive as
    // announcements; a file is polled for its data version every 500 ms.
    poll_->start(Database::isServerLocation(location) ? kServerCheckMs : kFilePollMs);
    // open catches DbError, so a watcher made while the server is away is still built and retries
    // at the first check.
    open();
}

ChangeWatcher::~ChangeWatcher() = default;

bool ChangeWatcher::concerns(const QSet<QString>& tables, const QStringList& watched) {
    // An empty set means the changed tables are not known, so it concerns every screen.
    if (tables.isEmpty()) {
        return true;
    }
    for (const QString& table : watched) {
        if (tables.contains(table)) {
            return true;
        }
    }
    return false;
}

void ChangeWatcher::open() {
    try {
        db_ = Database::open(location_, Database::OpenMode::ReadOnly);
        db_->setWaitsForServer(false);
        listening_ = db_->listen(this, [this](const QString& payload) { heard(payload); });
        version_ = db_->dataVersion();
        if (Database::isServerLocation(location_)) {
            session_ = db_->sessionId();
        }
    } catch (const DbError&) {
        // The server is away: the next check tries again.
        db_.reset();
        listening_ = false;
    }
}

void ChangeWatcher::heard(const QString& payload) {
    // Names are trimmed and lower-cased to match watched lists, e.g. " Clienti,ordini" adds
    // "clienti" and "ordini"; empty pieces are skipped.
    for (const QString& table : payload.split(u',', Qt::SkipEmptyParts)) {
        pending_.insert(table.trimmed().toLower());
    }
    // Starting only when idle keeps the window anchored at the first announcement, so a burst
    // within 150 ms gives one signal.
    if (!gather_->isActive()) {
        gather_->start();
    }
}

void ChangeWatcher::check() {
    if (!db_) {
        open();
        if (db_) {
            // Whatever was announced while the server was away is lost.
            unknown_ = true;
            gather_->start();
        }
        return;
    }
    try {
        if (Database::isServerLocation(location_)) {
            // The listening session is alive, or it is made again: then it
            // listens again, and what was announced meanwhile was missed.
            const QString session = db_->sessionId();
            if (session != session_) {
                if (!session_.isEmpty()) {
                    unknown_ = true;
                    gather_->start();
                }
                session_ = session;
                listening_ = db_->listen(this, [this](const QString& payload) { heard(payload); });
            }
            return;
        }
        // SQLite path: a changed data version only says something changed, never which table.
        const qint64 version = db_->dataVersion();
        if (version != version_) {
            version_ = version;
            unknown_ = true;
            if (!gather_->isActive()) {
                gather_->start();
            }
        }
    } catch (const DbError&) {
        db_.reset();
        listening_ = false;
    }
}

void ChangeWatcher::gathered() {
    // Once unknown_ is set, the names gathered are dropped: the empty set already covers them.
    QSet<QString> tables = unknown_ ? QSet<QString>{} : pending_;
    unknown_ = false;
    pending_.clear();
    emit changed(tables);
}

} // namespace velmora
