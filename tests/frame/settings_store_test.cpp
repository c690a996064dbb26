/*
 * Tests SettingsStore, which keeps keys in configurazione and shop settings in keshop. It covers
 * round trips, the 40-character limit reported through the dialogs, keys that compare without
 * regard to case, the unique index named by schema::settingKeyIndex, schema::guardSettingKeys
 * listing keys stored more than once, and a write from a second connection that must wait on the
 * first one's transaction. Each test gets a fresh schema database from the fixture.
 */
#include "frame/database.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

// The refusal text is this prefix followed by the key.
const QString kTooLong =
    QStringLiteral("Parametro non memorizzato poichè più lungo di 40 caratteri per il comando: ");

// data is declared before settings, so the store is built on an already open database and dialogs.
class SettingsTest : public ::testing::Test {
protected:
    test::SchemaDatabase data;
    SettingsStore settings{data.db(), data.dialogs};
};

TEST_F(SettingsTest, RoundTripAndTheFortyCharacterLimit) {
    EXPECT_EQ(settings.read(QStringLiteral("NON_ESISTE")), QString());
    // Exactly 40 characters is accepted; one more is refused with a message, and the stored value
    // is kept.
    const QString forty(40, QLatin1Char('a'));
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("CHIAVE"), forty));
    EXPECT_EQ(settings.read(QStringLiteral("CHIAVE")), forty);

    EXPECT_FALSE(settings.WriteSetting(QStringLiteral("CHIAVE"), forty + QLatin1Char('b')));
    const auto messages = data.dialogs.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kTooLong + QStringLiteral("CHIAVE"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Attenzione!"));
    EXPECT_EQ(settings.read(QStringLiteral("CHIAVE")), forty);

    // Editing keeps one row; keys compare without regard to case.
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("chiave"), QStringLiteral("l'altro")));
    EXPECT_EQ(settings.read(QStringLiteral("CHIAVE")), QStringLiteral("l'altro"));
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM configurazione")),
              QStringLiteral("1"));

    settings.DeleteSetting(QStringLiteral("CHIAVE"));
    EXPECT_EQ(settings.read(QStringLiteral("CHIAVE")), QString());
    settings.DeleteSetting(QString()); // nothing to do, no error
}

TEST_F(SettingsTest, SettingWithCodeAndShopSettings) {
    // The value COPERTO is stored under the pair RISTO/CODCOPERTO and read back with the same
    // pair.
    settings.WriteSettingWithCode(QStringLiteral("RISTO"), QStringLiteral("COPERTO"),
                                  QStringLiteral("CODCOPERTO"));
    EXPECT_EQ(settings.readWithCode(QStringLiteral("RISTO"), QStringLiteral("CODCOPERTO")),
              QStringLiteral("COPERTO"));

    EXPECT_TRUE(settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"),
                                          QStringLiteral("/opt/driver"), {}));
    // Writing an empty value reads back empty, yet the row stays with a non-NULL value: one row
    // and no NULLs below.
    EXPECT_TRUE(settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"), QString(), {}));
    EXPECT_EQ(settings.readShop(QStringLiteral("RISTO_DRIVER")), QString());
    EXPECT_EQ(
        data.db().selectValue(QStringLiteral("SELECT count(*) FROM keshop WHERE valore IS NULL")),
        QStringLiteral("0"));

    const QString longKey(41, QLatin1Char('K'));
    // A 41-character key is refused with the message; an empty key is refused as well, so only the
    // one row is kept.
    EXPECT_FALSE(settings.WriteShopSetting(longKey, QStringLiteral("x"), {}));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{kTooLong + longKey});
    EXPECT_FALSE(settings.WriteShopSetting(QString(), QStringLiteral("x"), {}));
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM keshop")),
              QStringLiteral("1"));
}

TEST_F(SettingsTest, EachKeyHasOneRowGuardedByTheDatabase) {
    Database& db = data.db();
    // A fresh schema has no repeated keys, so guardSettingKeys returns an empty list.
    EXPECT_TRUE(schema::guardSettingKeys(db).isEmpty());
    // Keys compare without regard to case in the unique key too.
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("DITTA_RAGSOC"), QStringLiteral("UNO")));
    EXPECT_TRUE(settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"), QStringLiteral("x"), {}));
    const struct {
        const char* table;
        const char* column;
        const char* key;
    } repeats[] = {{"configurazione", "comando", "ditta_ragsoc"},
                   {"keshop", "chiave", "risto_driver"}};
    // Lower-cased copies of the stored keys, inserted directly, must be rejected by the unique
    // index itself.
    for (const auto& r : repeats) {
        try {
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                           .arg(QLatin1String(r.table), QLatin1String(r.column)),
                       {QLatin1String(r.key)});
            ADD_FAILURE() << "a repeated key was accepted in " << r.table;
        } catch (const DbError& error) {
            EXPECT_TRUE(error.isConstraintViolation()) << error.nativeCode().toStdString();
        }
    }
}

TEST_F(SettingsTest, AnOlderDatabaseWithRepeatedKeysKeepsWorking) {
    Database& db = data.db();
    // Dropping the index mimics an older database in which repeated keys could be stored.
    db.execute(QStringLiteral("DROP INDEX ") + schema::settingKeyIndex());
    for (const char* value : {"PRIMA", "SECONDA"}) {
        db.insertRecord(QStringLiteral("configurazione"),
                        {{QStringLiteral("comando"), QStringLiteral("RISTO")},
                         {QStringLiteral("parametro"), QLatin1String(value)}});
    }
    // The start goes on; the key stays unguarded and its first row is the one used.
    schema::createMain(db);
    // Each unguarded key is reported as the table name and the key.
    EXPECT_EQ(schema::guardSettingKeys(db), QStringList{QStringLiteral("Configurazione RISTO")});
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("RISTO"), QStringLiteral("NUOVA")));
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("ALTRA"), QStringLiteral("1")));
    EXPECT_EQ(settings.read(QStringLiteral("RISTO")), QStringLiteral("NUOVA"));
    // Two RISTO rows plus ALTRA: the write edited an existing row rather than adding one.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM configurazione")),
              QStringLiteral("3"));
    // Once the repetition is mended, the next start adds the unique key.
    db.execute(QStringLiteral("DELETE FROM configurazione WHERE parametro = 'SECONDA'"));
    schema::createMain(db);
    // With the duplicate gone, createMain builds the index again.
    EXPECT_TRUE(db.indexExists(schema::settingKeyIndex()));
    EXPECT_TRUE(schema::guardSettingKeys(db).isEmpty());
}

// Two workstations write a key that is not there yet: the second one's write
// waits for the first and then edits its row.
TEST_F(SettingsTest, TwoWorkstationsWritingANewKeyLeaveOneRow) {
    Database& first = data.db();
    // The first write stays uncommitted, so the second workstation's write must wait for it.
    first.begin();
    EXPECT_TRUE(settings.WriteSetting(QStringLiteral("RISTO_NUOVA"), QStringLiteral("PRIMA")));
    QString failure = QStringLiteral("non eseguito");
    std::thread second([&] {
        try {
            auto db = Database::open(data.tdb.location());
            test::ScriptedDialogs dialogs;
            // The second workstation uses the lower-case key, which must find the first's row once
            // it is committed.
            SettingsStore(*db, dialogs)
                .WriteSetting(QStringLiteral("risto_nuova"), QStringLiteral("SECONDA"));
            failure.clear();
        } catch (const DbError& error) {
            failure = error.description();
        }
    });
    // The commit happens only after the second connection is held up.
    test::waitUntilHeldUp(data.tdb.location());
    first.commit();
    second.join();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(first.selectValue(QStringLiteral(
                  "SELECT count(*) FROM configurazione WHERE comando = 'RISTO_NUOVA'")),
              QStringLiteral("1"));
    // The second write ran last, so its value wins and there is still a single row.
    EXPECT_EQ(settings.read(QStringLiteral("RISTO_NUOVA")), QStringLiteral("SECONDA"));
}

} // namespace
} // namespace velmora
