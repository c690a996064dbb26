#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace velmora {

// The three access passwords. They live in the local settings file
// ("accesso.ini" in the local folder, readable by its owner only) as slow
// salted hashes: PBKDF2 with a salt drawn for this installation. A level the
// file says nothing of keeps the program's default password. Passwords compare
// in lower case.
class AccessPasswords {
public:
    static constexpr int kLevels = 3;
    // Rounds of the key derivation of a new hash.
    static constexpr int kRounds = 100000;

    // The installation's passwords (defaults where the file says nothing).
    static AccessPasswords load();
    static AccessPasswords defaults();

    // Why the password cannot become the level's; "" when it can. Refused:
    // an empty or blank password, control characters (NUL among them) and a
    // password another level already has.
    QString refusal(int level, const QString& password) const;
    // Stores a new password for a level (1..3) in the local settings file,
    // readable by its owner only. Hashes of the earlier form still in the file
    // are rewritten in the new one. false when the file cannot be written.
    static bool store(int level, const QString& password);

    // 1, 2 or 3 for a known password, 0 for any other.
    int levelFor(const QString& password) const;
    // The technician's password reveals the choice of another database.
    bool revealsDatabaseChoice(const QString& password) const { return levelFor(password) == 3; }

private:
    // `derived` keeps the hashes already worked out for this password, by
    // kind and rounds: the levels share one salt.
    bool matches(const QString& entry, const QString& password,
                 QHash<QString, QByteArray>& derived) const;

    // As stored: the earlier form (a bare SHA-256), "pbkdf2:ROUNDS:HEX", or
    // "pbkdf2-old:ROUNDS:HEX" for an earlier hash rewritten without its password.
    QString entries_[kLevels];
    QByteArray salt_;
};

// The access screen's rules: what it shows and what it hands to the start-up.
class AccessScreen {
public:
    explicit AccessScreen(const AccessPasswords& passwords) : passwords_(passwords) {}

    static QString title(int revision);

    const QString& password() const { return password_; }
    void setPassword(const QString& text) { password_ = text; }
    const QString& databasePath() const { return databasePath_; }
    void setDatabasePath(const QString& path) { databasePath_ = path; }

    bool databaseChoiceVisible() const { return databaseChoiceVisible_; }
    // Leaving the password field reveals the database group for the technician.
    void passwordFieldLeft();

    // What OK hands on; a typed path that does not exist is told (the screen still closes).
    struct Result {
        bool cancelled = false;
        QString password;
        QString databasePath;
        QString warning; // "Impossibile aprire " + path, or empty
    };
    Result ok() const;
    static Result cancel();

private:
    const AccessPasswords& passwords_;
    QString password_;
    QString databasePath_;
    bool databaseChoiceVisible_ = false;
};

} // namespace velmora
