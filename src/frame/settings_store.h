#pragma once

#include <QString>

namespace velmora {

class Database;
class Dialogs;

// The settings tables: `Configurazione` (program settings) and `KESHOP`
// (settings of this shop's devices).
class SettingsStore {
public:
    static constexpr int kMaxValueLength = 40;

    SettingsStore(Database& db, Dialogs& dialogs) : db_(db), dialogs_(dialogs) {}

    // "" when the key has no row.
    QString read(const QString& key);
    QString readWithCode(const QString& key, const QString& code);
    // Whether the key has a row at all (some keys say yes by being there).
    bool has(const QString& key);
    QString readShop(const QString& key);

    // Refuses (with a message) a value longer than 40 characters; returns
    // whether the value was stored.
    bool WriteSetting(const QString& key, const QString& value);
    void WriteSettingWithCode(const QString& key, const QString& value, const QString& code);
    void DeleteSetting(const QString& key);
    bool WriteShopSetting(const QString& key, const QString& value, const QString& numbering);

private:
    void refuseLong(const QString& key);

    Database& db_;
    Dialogs& dialogs_;
};

} // namespace velmora
