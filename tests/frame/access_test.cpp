/*
 * Tests how AccessPasswords loads the per-level passwords and how the admin password command
 * stores them, each test inside a TestHome whose accesso.ini file is read and written. With no
 * file, built-in passwords open levels 1 to 3. A stored password replaces its level's default, is
 * compared ignoring case, and is kept only as a salted pbkdf2 entry in a file readable by its
 * owner alone. The helpers feed typed input to the command and inspect the file's permissions and
 * bytes.
 */
#include "admin/admin_commands.h"
#include "frame/access.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::TestHome;

// `velmora-admin password LEVEL` with what is typed on standard input.
int changePassword(const char* level, const QString& typed) {
    // The text stands in for standard input: the password, then its repetition, one per line.
    QString input = typed;
    QTextStream in(&input);
    // Exit code 0 when stored, 1 when refused, and 2 for a level that does not exist, as the cases
    // below show.
    return admin::password({QLatin1String(level)}, in);
}

QString accessFile(const TestHome& home) {
    return QDir(home.path()).filePath(QStringLiteral("norva_loc/accesso.ini"));
}

// Read and written by its owner, by nobody else.
bool ownerOnly(const QString& path) {
    // Every group and other bit; none of them may be set.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    // The owner must be able to read and write; the owner's execute bit is not checked.
    return (permissions & others) == 0 && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which contains nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Levels come from the defaults, case ignored, and loading alone creates no file.
TEST(AccessPasswordsFile, AFreshInstallationOpensWithTheDefaults) {
    TestHome home;
    const AccessPasswords passwords = AccessPasswords::load();
    EXPECT_EQ(passwords.levelFor(QStringLiteral("corvane")), 1);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("Dulmesa")), 2);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("PELTRIX")), 3);
    EXPECT_FALSE(QFile::exists(accessFile(home)));
}

TEST(AccessPasswordsFile, ANewPasswordIsKeptAsASlowHashOfThisInstallation) {
    TestHome home;
    // Leading blanks are kept as typed and the line's newline is dropped.
    ASSERT_EQ(changePassword("1", QStringLiteral(" Nuova Parola\n Nuova Parola\n")), 0);
    const AccessPasswords passwords = AccessPasswords::load();
    // Compared in lower case, blanks as typed; the level's default is gone.
    EXPECT_EQ(passwords.levelFor(QStringLiteral(" NUOVA PAROLA")), 1);
    // Without the leading blank it no longer matches and opens no level.
    EXPECT_EQ(passwords.levelFor(QStringLiteral("nuova parola")), 0);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("corvane")), 0);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("dulmesa")), 2);

    const QString path = accessFile(home);
    EXPECT_TRUE(ownerOnly(path));
    // Neither the typed case nor the lower case of the password appears anywhere in the file.
    EXPECT_FALSE(contents(path).toLower().contains("nuova parola"));
    const QString entry =
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("accesso/livello1")).toString();
    // The entry starts with pbkdf2, the round count and a colon; it is printed on failure.
    EXPECT_TRUE(entry.startsWith(QStringLiteral("pbkdf2:%1:").arg(AccessPasswords::kRounds)))
        << entry.toStdString();

    // Another installation draws another salt: the same password hashes differently.
    TestHome other;
    ASSERT_EQ(changePassword("1", QStringLiteral(" Nuova Parola\n Nuova Parola\n")), 0);
    EXPECT_NE(QSettings(accessFile(other), QSettings::IniFormat)
                  .value(QStringLiteral("accesso/livello1"))
                  .toString(),
              entry);
}

TEST(AccessPasswordsFile, AFileOfTheEarlierFormWorksAndIsRewrittenOnTheNextChange) {
    TestHome home;
    // The earlier release: one SHA-256 with the salt all installations shared,
    // in a file readable by everybody.
    auto earlier = [](const char* password) {
        // Recomputes the earlier stored form, so the test can write it and later check that it is
        // gone.
        return QCryptographicHash::hash(QByteArray("velmora-accesso\n") + password,
                                        QCryptographicHash::Sha256)
            .toHex();
    };
    const QString path = home.write(QStringLiteral("norva_loc/accesso.ini"),
                                    "[accesso]\nlivello1=" + earlier("vecchia") +
                                        "\nlivello2=" + earlier("tecnico") + "\n");
    // Group and others may read it, as the earlier form left it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    AccessPasswords passwords = AccessPasswords::load();
    // The old hashes still match, case ignored, and level 3 keeps its default because the file has
    // no entry for it.
    EXPECT_EQ(passwords.levelFor(QStringLiteral("Vecchia")), 1);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("tecnico")), 2);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("peltrix")), 3);
    // Reading it is enough to close it to others.
    EXPECT_TRUE(ownerOnly(path));

    // After changing level 3, the old hashes no longer appear, yet vecchia and tecnico still open
    // their levels, so the rewrite keeps them in another form.
    ASSERT_EQ(changePassword("3", QStringLiteral("nuova3\nnuova3\n")), 0);
    const QByteArray after = contents(path);
    EXPECT_FALSE(after.contains(earlier("vecchia"))) << after.toStdString();
    EXPECT_FALSE(after.contains(earlier("tecnico"))) << after.toStdString();
    passwords = AccessPasswords::load();
    EXPECT_EQ(passwords.levelFor(QStringLiteral("vecchia")), 1);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("TECNICO")), 2);
    EXPECT_EQ(passwords.levelFor(QStringLiteral("nuova3")), 3);
    // Level 3's default is replaced by nuova3.
    EXPECT_EQ(passwords.levelFor(QStringLiteral("peltrix")), 0);
}

TEST(AccessPasswordsFile, UnfitPasswordsAreRefusedAndNothingIsWritten) {
    TestHome home;
    // Each case gives the level, what is typed and the expected exit code.
    const struct {
        const char* level;
        QString typed;
        int exitCode;
    } cases[] = {
        {"4", QStringLiteral("buona\nbuona\n"), 2},
        {"1", QStringLiteral("buona\n"), 1},        // typed once
        {"1", QStringLiteral("buona\nBuona\n"), 1}, // the two differ
        {"1", QStringLiteral("\n\n"), 1},           // empty
        {"1", QStringLiteral("   \n   \n"), 1},     // blank
        {"1",
         QStringLiteral("bu") + QChar(0) + QStringLiteral("ona\nbu") + QChar(0) +
             QStringLiteral("ona\n"),
         1},                                            // NUL
        {"1", QStringLiteral("DULMESA\nDULMESA\n"), 1}, // level 2's default
    };
    // The typed text is printed when a case fails.
    for (const auto& c : cases) {
        EXPECT_EQ(changePassword(c.level, c.typed), c.exitCode) << c.typed.toStdString();
    }
    // No refused case created the file, and the defaults still hold.
    EXPECT_FALSE(QFile::exists(accessFile(home)));
    EXPECT_EQ(AccessPasswords::load().levelFor(QStringLiteral("corvane")), 1);

    // A password set for one level cannot be given to another, and the
    // refusal does not tell which level it opens.
    ASSERT_EQ(changePassword("2", QStringLiteral("tecnico\ntecnico\n")), 0);
    for (const auto& [level, typed] :
         {std::pair{"3", "Tecnico\nTecnico\n"}, std::pair{"1", "PELTRIX\nPELTRIX\n"},
          std::pair{"3", "corvane\ncorvane\n"}}) {
        // Standard error is captured to show that the message is the same whichever level, or
        // default, the refused password belongs to.
        testing::internal::CaptureStderr();
        EXPECT_EQ(changePassword(level, QLatin1String(typed)), 1) << typed;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "velmora-admin: password non accettata, sceglierne un'altra: nulla è cambiato\n");
    }
    // Setting a level's own password again is fine.
    EXPECT_EQ(changePassword("2", QStringLiteral("tecnico\ntecnico\n")), 0);
}

} // namespace
} // namespace velmora
