#pragma once

#include "frame/report/report_request.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace velmora::report {

// A query of a layout with the selection applied.
struct RestrictedQuery {
    QString sql;
    QVariantList params;
};

// The tables a query reads (after FROM, JOIN or a comma of a FROM list), in
// lower case and in the order they appear; repeated names appear once.
QStringList tablesRead(const QString& sql);

// "" when the text is one statement without a '?' of its own (the engine
// binds the selection's values); otherwise why it is refused. Whether it only
// reads is the database's concern: the engine opens the data read-only.
QString checkLayoutQuery(const QString& sql);

// Applies the conditions to every place where the query reads their table:
// "FROM t" becomes "FROM (SELECT * FROM t WHERE c = ?) AS t" (an alias the
// query gave is kept), so joins, grouping and ordering stay as written and
// the values are bound, never written into the text. Table and column names
// must be plain identifiers (the caller checks them).
RestrictedQuery restrict(const QString& sql, const QList<SelectionCondition>& conditions);

} // namespace velmora::report
