#include "frame/settings_store.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const QString kTooLong =
    QStringLiteral("Parametro non memorizzato poichè più lungo di 40 caratteri per il comando: ");

class SettingsTest : public ::testing::Test {
protected:
    test::SchemaDatabase data;
    SettingsStore settings{data.db(), data.dialogs};
};

TEST_F(SettingsTest, RoundTripAndTheFortyCharacterLimit) {
    EXPECT_EQ(settings.read(QStringLiteral("NON_ESISTE")), QString());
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
    settings.WriteSettingWithCode(QStringLiteral("RISTO"), QStringLiteral("COPERTO"),
                                  QStringLiteral("CODCOPERTO"));
    EXPECT_EQ(settings.readWithCode(QStringLiteral("RISTO"), QStringLiteral("CODCOPERTO")),
              QStringLiteral("COPERTO"));

    EXPECT_TRUE(settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"),
                                          QStringLiteral("/opt/driver"), {}));
    EXPECT_TRUE(settings.WriteShopSetting(QStringLiteral("RISTO_DRIVER"), QString(), {}));
    EXPECT_EQ(settings.readShop(QStringLiteral("RISTO_DRIVER")), QString());
    EXPECT_EQ(
        data.db().selectValue(QStringLiteral("SELECT count(*) FROM keshop WHERE valore IS NULL")),
        QStringLiteral("0"));

    const QString longKey(41, QLatin1Char('K'));
    EXPECT_FALSE(settings.WriteShopSetting(longKey, QStringLiteral("x"), {}));
    EXPECT_EQ(data.dialogs.takeTexts(), QStringList{kTooLong + longKey});
    EXPECT_FALSE(settings.WriteShopSetting(QString(), QStringLiteral("x"), {}));
    EXPECT_EQ(data.db().selectValue(QStringLiteral("SELECT count(*) FROM keshop")),
              QStringLiteral("1"));
}

} // namespace
} // namespace velmora
