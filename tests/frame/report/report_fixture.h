#pragma once

#include "frame/database.h"
#include "frame/schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace velmora::test {

inline QString sourceDir() {
    return QStringLiteral(VELMORA_SOURCE_DIR);
}
inline QString layoutsDir() {
    return sourceDir() + QStringLiteral("/layouts");
}
inline QString goldenDir() {
    return sourceDir() + QStringLiteral("/tests/frame/report/golden");
}

// Runs the statements of a fixture file of tests/frame/report/golden/data: lines
// beginning with "--" are comments, a ';' at the end of a line ends a statement.
inline void loadFixture(Database& db, const QString& name) {
    QFile file(goldenDir() + QStringLiteral("/data/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("fixture missing: " + name.toStdString());
    }
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--"))) {
            text += line + QLatin1Char('\n');
        }
    }
    static const QRegularExpression end(QStringLiteral(";\\s*\\n"));
    for (const QString& statement : text.split(end, Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty()) {
            db.execute(statement);
        }
    }
}

// A local SQLite file with the main tables or the work tables of the
// temporary database, filled from fixture files. Printing always reads a local
// file, whatever engine the main database uses.
class FixtureDatabase {
public:
    enum class Kind { Main, Temp };

    FixtureDatabase(Kind kind, const QStringList& fixtures = {}) {
        path_ = dir_.filePath(kind == Kind::Main ? QStringLiteral("main.db")
                                                 : QStringLiteral("temp_risto.db"));
        db_ = Database::open(path_, Database::OpenMode::CreateIfMissing);
        if (kind == Kind::Main) {
            schema::createMain(*db_);
        } else {
            schema::createTemp(*db_);
        }
        for (const QString& fixture : fixtures) {
            loadFixture(*db_, fixture);
        }
    }
    const QString& path() const { return path_; }
    Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> db_;
};

} // namespace velmora::test
