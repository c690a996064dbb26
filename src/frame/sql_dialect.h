#pragma once

#include "frame/decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velmora {

enum class Engine { SQLite, PostgreSQL };

// Column kinds of the shared database, named after the types the business's
// tables have always used.
enum class ColumnType {
    Text,     // text of a given size; compares without regard to case
    Memo,     // long text
    YesNo,    // boolean
    Int16,    // 16-bit integer
    Int32,    // 32-bit integer
    Counter,  // 32-bit key given by the database on insert
    Number,   // exact number with four decimals (quantities, percentages, rates)
    Currency, // exact money with four decimals
    Double,   // measurements that are not money
    Date,     // calendar day
    DateTime, // day and time
};

// The few places where the two engines speak differently, kept in one spot.
class SqlDialect {
public:
    explicit SqlDialect(Engine engine) : engine_(engine) {}

    Engine engine() const { return engine_; }
    bool isPostgres() const { return engine_ == Engine::PostgreSQL; }

    // Column type for CREATE TABLE / ALTER TABLE ADD COLUMN.
    QString columnType(ColumnType type, int size) const;
    // A whole "name type" definition of an auto-numbered key.
    QString counterKey(const QString& column) const;
    // Value to bind for a date: both engines accept a QDate (ISO text on SQLite).
    QVariant date(const QDate& day) const;
    // Reads a date column back, whatever the engine returned.
    static QDate toDate(const QVariant& value);
    // The comparison that also finds Null equal to Null.
    QString sameValueOperator() const {
        return isPostgres() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
    }
    // "?,?,?": the markers of `count` bound values, for IN (...) and VALUES (...).
    // Appended to a SELECT inside a write transaction: the rows read stay
    // held until the commit. SQLite's write transaction holds the whole file.
    QString lockRows() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

    static QString placeholders(qsizetype count);
    // Escapes %, _ and the escape character for "LIKE ? ESCAPE '\'".
    static QString likeEscaped(const QString& text);
    // Pattern for a LIKE that finds the text anywhere / at the start.
    static QString containsPattern(const QString& text);
    static QString startsWithPattern(const QString& text);

    // An exact sum of a money or quantity expression. PostgreSQL adds its
    // numeric values; SQLite keeps them as binary REALs, so there the sum is
    // of whole ten-thousandths. Read the result with exactSumValue.
    QString exactSum(const QString& expression) const;
    Decimal exactSumValue(const QVariant& value) const;

private:
    Engine engine_;
};

} // namespace velmora
