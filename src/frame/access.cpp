/*
 * Keeps the passwords of the access levels (1 to kLevels) in accesso.ini in the local directory.
 * Each level's entry is either a 64-character lowercase hex digest of the earlier form or
 * "kind:rounds:hex", a PBKDF2-SHA256 key derived with a salt stored in the same file. load()
 * starts from the built-in defaults and replaces every level the file names, levelFor() tries the
 * levels in order, and store() validates a new password, narrows the file to its owner, creates a
 * salt if needed, wraps older entries and writes. AccessScreen holds the login form's state and
 * turns it into a Result.
 */
#include "frame/access.h"

#include "frame/database.h"
#include "frame/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

namespace velmora {

namespace {

// The file sits directly in the local directory.
QString settingsFile() {
    return paths::join(paths::localDir(), QStringLiteral("accesso.ini"));
}

// e.g. level 2 gives "accesso/livello2".
QString levelKey(int level) {
    return QStringLiteral("accesso/livello%1").arg(level);
}

QString saltKey() {
    return QStringLiteral("accesso/sale");
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Any group or other bit at all counts as too wide.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// The earlier form: one SHA-256 with a salt that every installation shared.
// Still read, and kept inside the new form until its password changes.
QByteArray earlierHash(const QString& password) {
    // The password is lowercased first, so matching ignores case; toHex gives 64 lowercase hex
    // characters, which isEarlierForm recognises.
    return QCryptographicHash::hash(("velmora-accesso\n" + password.toLower()).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

bool isEarlierForm(const QString& entry) {
    // Anchored and lowercase-only: only a full 64-character lowercase hex string counts as the
    // earlier form.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(entry).hasMatch();
}

QByteArray derive(const QByteArray& secret, const QByteArray& salt, int rounds) {
    // A 32-byte key, stored as 64 hex characters.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, rounds, 32)
        .toHex();
}

QString newEntry(const QString& kind, const QByteArray& secret, const QByteArray& salt) {
    // Produces "kind:rounds:hex", the three parts that matches() splits on ':'.
    return kind + QLatin1Char(':') + QString::number(AccessPasswords::kRounds) + QLatin1Char(':') +
           QString::fromLatin1(derive(secret, salt, AccessPasswords::kRounds));
}

// The file is created, or narrowed, before a hash is written into it.
bool makeOwnerOnly(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        // Parent directories are created, and a new file gets owner-only permissions when it is
        // opened.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            !file.open(QIODevice::WriteOnly, kOwnerOnly)) {
            return false;
        }
        file.close();
    }
    // An existing file is narrowed here as well.
    return file.setPermissions(kOwnerOnly);
}

} // namespace

AccessPasswords AccessPasswords::defaults() {
    // corvane, dulmesa, peltrix: public (the README gives them), hence the
    // earlier form is enough for them.
    AccessPasswords p;
    // The defaults are all in the earlier form, so they need no salt.
    p.entries_[0] =
        QStringLiteral("6c98b3cba1480f706f7b280d248eb7605bbba255d7717a2b7dfff634df0f731a");
    p.entries_[1] =
        QStringLiteral("d51318fb25e6229ebedc4993e83f32719378319bff0628143cef481999804daf");
    p.entries_[2] =
        QStringLiteral("c715f1287a463acb0523e39cdc879b75a3a20ca43d96b0d1d2e77bba7881bf5c");
    return p;
}

AccessPasswords AccessPasswords::load() {
    AccessPasswords p = defaults();
    const QString path = settingsFile();
    // Without a file the defaults stand and the salt stays empty.
    if (!QFileInfo::exists(path)) {
        return p;
    }
    // A file that an earlier release left readable by all is narrowed now.
    if (QFile::permissions(path) & kOthers) {
        // The result is not checked; reading goes on either way.
        QFile::setPermissions(path, kOwnerOnly);
    }
    const QSettings file(path, QSettings::IniFormat);
    // A missing salt reads as empty, and matches() then refuses every entry of the new form.
    p.salt_ = QByteArray::fromHex(file.value(saltKey()).toString().toLatin1());
    for (int level = 1; level <= kLevels; ++level) {
        // A level the file names keeps what it says, even when unreadable:
        // that level then opens to nobody, never to the default password.
        if (file.contains(levelKey(level))) {
            p.entries_[level - 1] = file.value(levelKey(level)).toString();
        }
    }
    return p;
}

// `derived` caches keys by "kind:rounds". The salt and the password are the same for every level,
// so equal kind and rounds give an equal key, e.g. two "pbkdf2" levels with the same rounds cost
// one derivation.
bool AccessPasswords::matches(const QString& entry, const QString& password,
                              QHash<QString, QByteArray>& derived) const {
    if (isEarlierForm(entry)) {
        return earlierHash(password) == entry.toLatin1();
    }
    const QStringList parts = entry.split(QLatin1Char(':'));
    bool numeric = false;
    const int rounds = parts.value(1).toInt(&numeric);
    // value(1) gives an empty string when that part is missing, so toInt fails. The upper bound
    // limits how much work an edited file can demand.
    if (parts.size() != 3 || !numeric || rounds < 1 || rounds > 10 * kRounds || salt_.isEmpty()) {
        return false;
    }
    QByteArray secret;
    if (parts[0] == QLatin1String("pbkdf2")) {
        secret = password.toLower().toUtf8();
    } else if (parts[0] == QLatin1String("pbkdf2-old")) {
        // The secret is the earlier hex digest, the same bytes store() wraps when it moves an
        // earlier entry into this form.
        secret = earlierHash(password);
    } else {
        return false;
    }
    const QString kindAndRounds = parts[0] + QLatin1Char(':') + parts[1];
    auto it = derived.find(kindAndRounds);
    if (it == derived.end()) {
        it = derived.insert(kindAndRounds, derive(secret, salt_, rounds));
    }
    return it.value() == parts[2].toLatin1();
}

int AccessPasswords::levelFor(const QString& password) const {
    // An empty password opens no level and costs no hashing.
    if (password.isEmpty()) {
        return 0;
    }
    QHash<QString, QByteArray> derived;
    // The first matching level is returned, so if two levels share a password the lower number
    // wins. One cache serves the whole loop.
    for (int level = 1; level <= kLevels; ++level) {
        if (matches(entries_[level - 1], password, derived)) {
            return level;
        }
    }
    return 0;
}

// An empty result means the password is accepted.
QString AccessPasswords::refusal(int level, const QString& password) const {
    if (password.trimmed().isEmpty()) {
        return QStringLiteral("password vuota");
    }
    for (const QChar c : password) {
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral("la password contiene caratteri di controllo");
        }
    }
    // Another level's password is refused without naming the level: the
    // refusal would otherwise tell whoever tries one what it opens.
    const int other = levelFor(password);
    // Reusing the level's own current password is accepted, since `other` then equals `level`.
    if (other != 0 && other != level) {
        return QStringLiteral("password non accettata, sceglierne un'altra");
    }
    return {};
}

bool AccessPasswords::store(int level, const QString& password) {
    // The check runs against freshly loaded passwords, not against this object's.
    if (level < 1 || level > kLevels || !load().refusal(level, password).isEmpty()) {
        return false;
    }
    const QString path = settingsFile();
    if (!makeOwnerOnly(path)) {
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    QByteArray salt = QByteArray::fromHex(file.value(saltKey()).toString().toLatin1());
    // A salt shorter than 16 bytes is replaced with four random 32-bit words, 4 × 4 = 16 bytes,
    // stored as 32 hex characters.
    if (salt.size() < 16) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        salt = QByteArray(reinterpret_cast<const char*>(words), sizeof words);
        file.setValue(saltKey(), QString::fromLatin1(salt.toHex()));
    }
    // The other levels' hashes of the earlier form move into the new one.
    for (int other = 1; other <= kLevels; ++other) {
        const QString entry = file.value(levelKey(other)).toString();
        if (other != level && isEarlierForm(entry)) {
            file.setValue(levelKey(other),
                          newEntry(QStringLiteral("pbkdf2-old"), entry.toLatin1(), salt));
        }
    }
    file.setValue(levelKey(level),
                  newEntry(QStringLiteral("pbkdf2"), password.toLower().toUtf8(), salt));
    // sync() writes the file so that status() reflects the write; permissions are set again
    // afterwards and both must succeed.
    file.sync();
    const bool written = file.status() == QSettings::NoError;
    return QFile::setPermissions(path, kOwnerOnly) && written;
}

QString AccessScreen::title(int revision) {
    // e.g. revision 5 gives "Velmora Fix [5]".
    return QStringLiteral("Velmora Fix [") + QString::number(revision) + QLatin1Char(']');
}

void AccessScreen::passwordFieldLeft() {
    // Once shown, the database choice stays visible even if the field is left later with another
    // password.
    if (passwords_.revealsDatabaseChoice(password_)) {
        databaseChoiceVisible_ = true;
    }
}

AccessScreen::Result AccessScreen::ok() const {
    Result result;
    result.password = password_;
    result.databasePath = databasePath_.trimmed();
    // Only a non-empty local path that does not exist gets a warning. Server locations and an
    // empty path get none, and the result still carries the path and the password.
    if (!result.databasePath.isEmpty() && !Database::isServerLocation(result.databasePath) &&
        !QFileInfo::exists(result.databasePath)) {
        result.warning = QStringLiteral("Impossibile aprire ") + result.databasePath;
    }
    return result;
}

AccessScreen::Result AccessScreen::cancel() {
    Result result;
    // The other fields stay at their defaults; only the cancel flag is set.
    result.cancelled = true;
    return result;
}

} // namespace velmora
