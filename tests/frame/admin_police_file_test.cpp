#include "admin/admin_commands.h"
#include "frame/sql_dialect.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The demo's family (head and two members) and group (head and two members)
// arrive on the same day: one file, each head followed by its members, the
// document only on the heads, CR+LF between lines and none after the last;
// the same day again sends nobody twice; an incomplete guest stops the file
// and is named.
TEST(AdminCommands, ThePoliceFileOfTheDemosFamilyAndGroup) {
    test::TestDatabase tdb;
    test::ScriptedDialogs dialogs;
    admin::init(tdb.location(), dialogs);
    admin::demo(tdb.location(), dialogs);
    Database& db = tdb.db();
    const auto arrival = db.selectRow(
        QStringLiteral("SELECT datainizio, datafine FROM alb_prenotazioni WHERE camera = '103'"));
    ASSERT_TRUE(arrival);
    // The last night is stored: the family's six nights from the 10th to the 15th.
    const int nights =
        static_cast<int>(
            SqlDialect::toDate(arrival->value(0)).daysTo(SqlDialect::toDate(arrival->value(1)))) +
        1;
    const QString day =
        SqlDialect::toDate(arrival->value(0)).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_FALSE(day.isEmpty());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("alloggiati.txt"));
    auto run = [&](const QString& file, const QString& sentOn) {
        return admin::run({QStringLiteral("alloggiati"), day, QStringLiteral("--db"),
                           tdb.location(), QStringLiteral("--out"), file, QStringLiteral("--oggi"),
                           sentOn});
    };
    // The portal takes only today's and yesterday's arrivals.
    const QString threeDaysOn = QDate::fromString(day, QStringLiteral("dd/MM/yyyy"))
                                    .addDays(3)
                                    .toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(run(out, threeDaysOn), 1);
    EXPECT_FALSE(QFile::exists(out));

    ASSERT_EQ(run(out, day), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.endsWith('\n'));
    const QList<QByteArray> lines = text.split('\n');
    QStringList kinds;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        ASSERT_EQ(l.size(), 168) << i;
        const QString line = QString::fromLatin1(l);
        kinds << line.left(2) + QLatin1Char(' ') + line.mid(14, 50).trimmed();
        if (i < 3) {
            EXPECT_EQ(line.mid(12, 2), QStringLiteral("%1").arg(nights, 2, 10, QLatin1Char('0')));
        }
        const bool member =
            line.startsWith(QLatin1String("19")) || line.startsWith(QLatin1String("20"));
        EXPECT_EQ(line.mid(134).trimmed().isEmpty(), member) << line.toStdString();
    }
    EXPECT_EQ(kinds,
              (QStringList{QString::fromUtf8("17 MÜLLER"), QString::fromUtf8("19 MÜLLER"),
                           QString::fromUtf8("19 MÜLLER"), "18 VERDI", "20 GALLI", "20 NERI"}));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alloggiati_invii")),
              QStringLiteral("6"));

    // Again for the same day: nobody left to send, no file.
    const QString again = dir.filePath(QStringLiteral("di_nuovo.txt"));
    EXPECT_EQ(run(again, day), 0);
    EXPECT_FALSE(QFile::exists(again));

    // The next day's guest without sex: named, nothing written or recorded.
    db.execute(QStringLiteral("UPDATE albergo_clienti SET sesso = NULL WHERE id = (SELECT "
                              "idospite FROM alb_prenotazioni WHERE camera = '202')"));
    const QString nextDay = QDate::fromString(day, QStringLiteral("dd/MM/yyyy"))
                                .addDays(1)
                                .toString(QStringLiteral("dd/MM/yyyy"));
    const QString incomplete = dir.filePath(QStringLiteral("incompleto.txt"));
    EXPECT_EQ(
        admin::run({QStringLiteral("alloggiati"), nextDay, QStringLiteral("--db"), tdb.location(),
                    QStringLiteral("--out"), incomplete, QStringLiteral("--oggi"), nextDay}),
        1);
    EXPECT_FALSE(QFile::exists(incomplete));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM alloggiati_invii")),
              QStringLiteral("6"));
    // A command line that is not one.
    EXPECT_EQ(admin::run({QStringLiteral("alloggiati"), QStringLiteral("32/12/2026"),
                          QStringLiteral("--db"), tdb.location(), QStringLiteral("--out"), out}),
              2);
}

} // namespace
} // namespace velmora
