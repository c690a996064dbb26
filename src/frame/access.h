#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The three access passwords. They live in the local settings file
// ("accesso.ini" in the local folder) as hashes only; an installation that has
// not set its own uses the program's defaults, also kept as hashes.
class AccessPasswords {
public:
    static constexpr int kLevels = 3;

    // The installation's passwords (defaults where the file says nothing).
    static AccessPasswords load();
    static AccessPasswords defaults();
    // Stores a new password for a level (1..3) in the local settings file.
    static bool store(int level, const QString& password);
    // Passwords compare in lower case.
    static QByteArray hash(const QString& password);

    // 1, 2 or 3 for a known password, 0 for any other.
    int levelFor(const QString& password) const;
    // The technician's password reveals the choice of another database.
    bool revealsDatabaseChoice(const QString& password) const { return levelFor(password) == 3; }

private:
    QByteArray hashes_[kLevels];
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
