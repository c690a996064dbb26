/*
 * Reads back what the totals commands left in the temporary database, along with the payment
 * descriptions used to name those totals. rows returns conti_rieptotali ordered by codpag, and
 * listedBookings counts the rows in tmp_prenotazioni. paymentDescriptions maps normalized payment
 * codes to their descriptions.
 */
#include "hotel/summary_store.h"

#include "frame/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::summary {

QList<SummaryRow> rows(Database& temp) {
    QList<SummaryRow> out;
    for (const QSqlRecord& r : temp.selectRows(
             QStringLiteral("SELECT codpag, descrpag, coppranzi, copcene, totpranzi, totcene, "
                            "totgiorni, totalbergo FROM conti_rieptotali ORDER BY codpag"))) {
        SummaryRow row;
        row.code = r.value(0).toString();
        row.description = r.value(1).toString();
        row.lunchCovers = r.value(2).toInt();
        row.dinnerCovers = r.value(3).toInt();
        row.lunch = Decimal::fromVariant(r.value(4));
        row.dinner = Decimal::fromVariant(r.value(5));
        row.days = r.value(6).toInt();
        row.rooms = Decimal::fromVariant(r.value(7));
        out.append(row);
    }
    return out;
}

int listedBookings(Database& temp) {
    return temp.selectValue(QStringLiteral("SELECT count(id) FROM tmp_prenotazioni")).toInt();
}

QMap<QString, QString> paymentDescriptions(Database& db) {
    QMap<QString, QString> out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT codice, descrizione FROM pagamenti ORDER BY codice, descrizione"));
    while (q.next()) {
        // Codes are trimmed and upper-cased the same way roomTotals builds its keys. When several
        // rows reduce to the same code, the first one read keeps its description.
        const QString code = q.value(0).toString().trimmed().toUpper();
        if (!out.contains(code)) {
            out.insert(code, q.value(1).toString());
        }
    }
    return out;
}

} // namespace velmora::summary
