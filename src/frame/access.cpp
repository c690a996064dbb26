#include "frame/access.h"

#include "frame/database.h"
#include "frame/paths.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

namespace velmora {

namespace {

QString settingsFile() {
    return paths::join(paths::localDir(), QStringLiteral("accesso.ini"));
}

QString levelKey(int level) {
    return QStringLiteral("accesso/livello%1").arg(level);
}

} // namespace

QByteArray AccessPasswords::hash(const QString& password) {
    return QCryptographicHash::hash(("velmora-accesso\n" + password.toLower()).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

AccessPasswords AccessPasswords::defaults() {
    AccessPasswords p;
    p.hashes_[0] = "6c98b3cba1480f706f7b280d248eb7605bbba255d7717a2b7dfff634df0f731a";
    p.hashes_[1] = "d51318fb25e6229ebedc4993e83f32719378319bff0628143cef481999804daf";
    p.hashes_[2] = "c715f1287a463acb0523e39cdc879b75a3a20ca43d96b0d1d2e77bba7881bf5c";
    return p;
}

AccessPasswords AccessPasswords::load() {
    AccessPasswords p = defaults();
    if (!QFileInfo::exists(settingsFile())) {
        return p;
    }
    QSettings file(settingsFile(), QSettings::IniFormat);
    for (int level = 1; level <= kLevels; ++level) {
        const QByteArray stored = file.value(levelKey(level)).toString().toLatin1();
        if (stored.size() == 64) {
            p.hashes_[level - 1] = stored;
        }
    }
    return p;
}

bool AccessPasswords::store(int level, const QString& password) {
    if (level < 1 || level > kLevels || password.isEmpty()) {
        return false;
    }
    QSettings file(settingsFile(), QSettings::IniFormat);
    file.setValue(levelKey(level), QString::fromLatin1(hash(password)));
    file.sync();
    return file.status() == QSettings::NoError;
}

int AccessPasswords::levelFor(const QString& password) const {
    if (password.isEmpty()) {
        return 0;
    }
    const QByteArray typed = hash(password);
    for (int level = 1; level <= kLevels; ++level) {
        if (typed == hashes_[level - 1]) {
            return level;
        }
    }
    return 0;
}

QString AccessScreen::title(int revision) {
    return QStringLiteral("Velmora Fix [") + QString::number(revision) + QLatin1Char(']');
}

void AccessScreen::passwordFieldLeft() {
    if (passwords_.revealsDatabaseChoice(password_)) {
        databaseChoiceVisible_ = true;
    }
}

AccessScreen::Result AccessScreen::ok() const {
    Result result;
    result.password = password_;
    result.databasePath = databasePath_.trimmed();
    if (!result.databasePath.isEmpty() && !Database::isServerLocation(result.databasePath) &&
        !QFileInfo::exists(result.databasePath)) {
        result.warning = QStringLiteral("Impossibile aprire ") + result.databasePath;
    }
    return result;
}

AccessScreen::Result AccessScreen::cancel() {
    Result result;
    result.cancelled = true;
    return result;
}

} // namespace velmora
