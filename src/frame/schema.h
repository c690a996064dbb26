#pragma once

#include "frame/sql_dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace velmora {

class Database;

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0; // text size; 0 for other types
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns; // the first Counter column is the key
    QList<IndexDef> indexes;
    QString keyColumns; // composite primary key, comma separated (when no counter)
};

struct ViewDef {
    QString name;
    QString select;
};

// Builds table definitions tersely: table("KESHOP").counter("id").text("Chiave", 40)...
class TableBuilder {
public:
    explicit TableBuilder(QString name) { def_.name = std::move(name); }
    TableBuilder& counter(const QString& name) { return add(name, ColumnType::Counter); }
    TableBuilder& text(const QString& name, int size = 255) {
        def_.columns.append({name, ColumnType::Text, size});
        return *this;
    }
    TableBuilder& texts(std::initializer_list<const char*> names, int size = 255);
    TableBuilder& memo(const QString& name) { return add(name, ColumnType::Memo); }
    TableBuilder& yesNo(const QString& name) { return add(name, ColumnType::YesNo); }
    TableBuilder& yesNos(std::initializer_list<const char*> names);
    TableBuilder& int16(const QString& name) { return add(name, ColumnType::Int16); }
    TableBuilder& int32(const QString& name) { return add(name, ColumnType::Int32); }
    TableBuilder& number(const QString& name) { return add(name, ColumnType::Number); }
    TableBuilder& currency(const QString& name) { return add(name, ColumnType::Currency); }
    TableBuilder& currencies(std::initializer_list<const char*> names);
    TableBuilder& real(const QString& name) { return add(name, ColumnType::Double); }
    TableBuilder& date(const QString& name) { return add(name, ColumnType::Date); }
    TableBuilder& dateTime(const QString& name) { return add(name, ColumnType::DateTime); }
    TableBuilder& index(const QString& name, const QStringList& columns) {
        def_.indexes.append({name, columns, false});
        return *this;
    }
    TableBuilder& unique(const QString& name, const QStringList& columns) {
        def_.indexes.append({name, columns, true});
        return *this;
    }
    TableBuilder& key(const QString& columns) {
        def_.keyColumns = columns;
        return *this;
    }
    operator TableDef() const { return def_; }

private:
    TableBuilder& add(const QString& name, ColumnType type) {
        def_.columns.append({name, type, 0});
        return *this;
    }
    TableDef def_;
};

// One column that the upgrade adds when a database lacks it.
struct UpgradeField {
    QString table;
    ColumnDef column;
    // A group of fields tested on its last one: none is added to a table
    // that has this field.
    QString groupLast = {};
};

namespace schema {

// A guard the stored rows keep off: what to mend and the rows to look at.
struct Finding {
    QString what;
    QStringList items;
};

// What one subsystem brings to the databases. Each subsystem registers its
// own part at start, before the first database is opened; the frame's own
// tables, settings and code guards come first by themselves.
struct SchemaPart {
    QString name;
    std::function<QList<TableDef>()> tables;            // of the main database
    std::function<QList<TableDef>()> tempTables;        // of the temporary database
    std::function<QList<UpgradeField>()> upgradeFields; // in the order they are added
    // In the main database's schema turn, once every table exists: guards,
    // views, indexes.
    std::function<void(Database&)> afterTables;
    // The guards the stored rows keep off.
    std::function<QList<Finding>(Database&)> findings;
};
// Registers a part; a part registered again under its name replaces it.
void registerPart(const SchemaPart& part);

// The frame's own tables: settings, operators, currencies, VAT codes,
// document types, code tables, the change log.
QList<TableDef> frameTables();
// Every table of the main database and of the temporary database, by part.
QList<TableDef> mainTables();
QList<TableDef> tempTables();

// Creates what is missing (tables, indexes, views, guards); leaves existing
// tables alone. Runs in one transaction.
void createMain(Database& db);
void createTemp(Database& db);
// The workstation's temporary database, ready for its work tables: its
// folder and file made when missing, its tables created and upgraded, written
// without waiting for the disk (it holds copies only), and made anew when a
// crash left the file unreadable.
std::unique_ptr<Database> openTemp(const QString& path);

// The fields that older databases lack, in the order they are added.
QList<UpgradeField> upgradeFields();
// Adds every missing upgrade field; returns how many were added. Each table's
// columns are read once.
int upgrade(Database& db);

QString createTableSql(const TableDef& table, const SqlDialect& dialect);

// Schema work reads what is there and then adds what is missing. Two
// workstations starting together take turns, and each reads only once its
// turn has come: every guard takes the turn inside its transaction.
void takeTurn(Database& db);

// The codes of halls, tables and waiters are made unique by the database
// itself once the stored rows allow it. Returns the repeated codes that keep
// the guard off ("TAV sala 1 codice 007"); empty when guarded.
QStringList guardCodes(Database& db);

// The unique keys of the settings tables, one row per key: `Configurazione`
// by COMANDO, `KESHOP` by Chiave.
QString settingKeyIndex();
QString shopKeyIndex();
// Adds the two unique keys once the stored rows allow it; an older database
// whose keys repeat keeps working without them. Returns the repeated keys
// ("Configurazione RISTO"); empty when both are guarded.
QStringList guardSettingKeys(Database& db);

// Every guard tried again; one line for each that the stored rows keep off,
// naming what to mend ("conti addebitati due volte alle camere: 77").
QStringList unguardedFindings(Database& db);

} // namespace schema
} // namespace velmora
