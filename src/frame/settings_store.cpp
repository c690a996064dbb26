/*
 * Reads and writes the two settings tables. Every write goes through upsert: a single INSERT ...
 * ON CONFLICT once the table's unique key index exists, otherwise an edit of the key's lowest-id
 * row under a per-key lock. Reads also take the lowest-id row, so on an older database with
 * repeated keys, reads and writes meet on the same row. WriteSetting refuses an over-long value
 * and WriteShopSetting an over-long key, each with a message.
 */
#include "frame/settings_store.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/schema.h"

namespace velmora {

namespace {

// The id of the key's first row ("" when the key has none).
QString firstRowId(Database& db, const QString& table, const QString& keyColumn,
                   const QString& key) {
    // min(id) over no rows is NULL, which comes back as "" here; callers turn the text into an id
    // with toInt.
    return db.selectValue(QStringLiteral("SELECT min(id) FROM ") + table +
                              QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?"),
                          {key});
}

// Adds the key's row or edits it. With the table's unique key this is one
// statement, which two workstations cannot both turn into an insert. An older
// database that still repeats keys has no unique key: the key's first row is
// edited, and writers of the same key take turns.
void upsert(Database& db, const QString& table, const QString& keyColumn, const QString& key,
            const QVariantMap& values, const QString& uniqueIndex) {
    // Checked on each call, so once guardSettingKeys adds the index, later writes take the
    // one-statement path.
    if (db.indexExists(uniqueIndex)) {
        QStringList columns{keyColumn};
        QStringList marks{QStringLiteral("?")};
        QStringList updates;
        QVariantList params{key};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            // excluded.column holds the value the insert would have written, so a conflicting row
            // gets every given column replaced while its key stays as it was.
            updates << it.key() + QStringLiteral(" = excluded.") + it.key();
            params << it.value();
        }
        db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                       columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                       marks.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (") +
                       keyColumn + QStringLiteral(") DO UPDATE SET ") +
                       updates.join(QStringLiteral(", ")),
                   params);
        return;
    }
    Transaction tx(db);
    // The lock name is "table:KEY" with the key upper-cased, so writers of "risto" and "RISTO"
    // wait for each other, while writers of different keys do not.
    db.lockUntilTransactionEnds(table + QLatin1Char(':') + key.toUpper());
    const QString idText = firstRowId(db, table, keyColumn, key);
    if (idText.isEmpty()) {
        QVariantMap row = values;
        row.insert(keyColumn, key);
        db.insertRecord(table, row);
    } else {
        // Only the first row is edited; any later duplicates stay as they were.
        db.updateRecords(table, {{QStringLiteral("id"), idText.toInt()}}, values);
    }
    tx.commit();
}

} // namespace

QString SettingsStore::read(const QString& key) {
    // ORDER BY id makes the lowest-id row answer when a key repeats, which is the same row the
    // fallback write edits.
    return db_.selectValue(
        QStringLiteral("SELECT parametro FROM configurazione WHERE comando = ? ORDER BY id"),
        {key});
}

bool SettingsStore::has(const QString& key) {
    return !firstRowId(db_, QStringLiteral("configurazione"), QStringLiteral("comando"), key)
                .isEmpty();
}

QString SettingsStore::readWithCode(const QString& key, const QString& code) {
    return db_.selectValue(QStringLiteral("SELECT parametro FROM configurazione WHERE comando = ? "
                                          "AND codice = ? ORDER BY id"),
                           {key, code});
}

QString SettingsStore::readShop(const QString& key) {
    return db_.selectValue(QStringLiteral("SELECT valore FROM keshop WHERE chiave = ? ORDER BY id"),
                           {key});
}

void SettingsStore::refuseLong(const QString& key) {
    dialogs_.tell(
        QStringLiteral(
            "Parametro non memorizzato poichè più lungo di 40 caratteri per il comando: ") +
            key,
        QStringLiteral("Attenzione!"), MessageIcon::Information);
}

bool SettingsStore::WriteSetting(const QString& key, const QString& value) {
    if (value.size() > kMaxValueLength) {
        refuseLong(key);
        return false;
    }
    upsert(db_, QStringLiteral("configurazione"), QStringLiteral("comando"), key,
           {{QStringLiteral("parametro"), value}}, schema::settingKeyIndex());
    return true;
}

void SettingsStore::WriteSettingWithCode(const QString& key, const QString& value,
                                         const QString& code) {
    // A key has one row carrying one code, so writing the same key with another code replaces the
    // code rather than adding a row.
    upsert(db_, QStringLiteral("configurazione"), QStringLiteral("comando"), key,
           {{QStringLiteral("codice"), code}, {QStringLiteral("parametro"), value}},
           schema::settingKeyIndex());
}

void SettingsStore::DeleteSetting(const QString& key) {
    // A blank key returns without touching the table.
    if (key.trimmed().isEmpty()) {
        return;
    }
    Transaction tx(db_);
    const QString idText =
        firstRowId(db_, QStringLiteral("configurazione"), QStringLiteral("comando"), key);
    // Only the first row is removed; when a key repeats, the next row then answers reads.
    if (!idText.isEmpty()) {
        db_.deleteRecords(QStringLiteral("configurazione"),
                          {{QStringLiteral("id"), idText.toInt()}});
    }
    tx.commit();
}

bool SettingsStore::WriteShopSetting(const QString& key, const QString& value,
                                     const QString& numbering) {
    // An empty key is refused without a message.
    if (key.isEmpty()) {
        return false;
    }
    // Here the key, not the value, is measured against the limit.
    if (key.size() > kMaxValueLength) {
        refuseLong(key);
        return false;
    }
    upsert(db_, QStringLiteral("keshop"), QStringLiteral("chiave"), key,
           {{QStringLiteral("valore"), value}, {QStringLiteral("numerazione"), numbering}},
           schema::shopKeyIndex());
    return true;
}

} // namespace velmora
