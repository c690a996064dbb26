#include "restaurant/code_table_screens.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/run_context.h"

#include <QSet>
#include <QSqlRecord>

namespace velmora {

namespace code_tables {

namespace {

const char* const kListed = "SELECT * FROM multicodici WHERE gruppo = ? AND codice > '0' ";

EditorDefinition common(const QString& title, const QString& group) {
    EditorDefinition definition;
    definition.title = title;
    definition.table = QStringLiteral("multicodici");
    definition.codeColumn = QStringLiteral("CODICE");
    definition.codeCaption = QStringLiteral("Codice:");
    definition.codeMaxLength = 10;
    definition.fields = {{QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione:")}};
    definition.fields.first().maxLength = 50;
    definition.listSql = QLatin1String(kListed) + QStringLiteral("ORDER BY descrizione");
    definition.listParams = {group};
    definition.fixedValues = {{QStringLiteral("GRUPPO"), group}};
    definition.grid = {{QStringLiteral("CODICE"), QStringLiteral("Codice")},
                       {QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")}};
    definition.duplicateMessage = QStringLiteral("Codice già esistente");
    definition.duplicateTitle = QStringLiteral("Attenzione !");
    definition.changeLog = true;
    return definition;
}

} // namespace

EditorDefinition screenFor(RunContext& run, int mode) {
    switch (mode) {
    case kHalls:
        return common(QStringLiteral("RISTORANTI - SALE"), QStringLiteral("SAL"));
    case kWaiters:
        return common(QStringLiteral("RISTORANTI - CAMERIERI"), QStringLiteral("ADD"));
    default:
        break;
    }
    const QString hall = run.PickedText;
    const QString description = run.db->selectValue(
        QStringLiteral("SELECT descrizione FROM multicodici WHERE gruppo = 'SAL' AND codice = ?"),
        {hall});
    if (description.isEmpty()) {
        run.dialogs->tell(QStringLiteral("Impossibile leggere tabella sala =") + hall, QString());
    }
    EditorDefinition definition = common(QStringLiteral("RISTORANTI - TAVOLI SALA: ") + hall +
                                             QStringLiteral(" - ") + description,
                                         QStringLiteral("TAV"));
    definition.listSql =
        QLatin1String(kListed) + QStringLiteral("AND sala = ? ORDER BY descrizione");
    definition.listParams = {QStringLiteral("TAV"), hall};
    definition.fixedValues.insert(QStringLiteral("SALA"), hall);
    definition.frameCaption = QStringLiteral("Dettaglio Tavolo");
    EditorField seats{QStringLiteral("TavPosti"), QStringLiteral("Posti:"), FieldKind::Integer};
    seats.ranged = true;
    seats.minimum = Decimal(0);
    seats.maximum = Decimal(999);
    EditorField shape{QStringLiteral("TavTipo"), QStringLiteral("Tondo/Quadrato (T/Q):")};
    shape.maxLength = 1;
    EditorField size{QStringLiteral("TavMisura"), QStringLiteral("Misure:")};
    size.maxLength = 40;
    definition.fields << seats << shape << size;
    return definition;
}

QList<QPair<QString, QString>> halls(RunContext& run) {
    QList<QPair<QString, QString>> out;
    for (const QSqlRecord& row :
         run.db->selectRows(QLatin1String(kListed) + QStringLiteral("ORDER BY descrizione"),
                            {QStringLiteral("SAL")})) {
        out.append({row.value(QStringLiteral("CODICE")).toString(),
                    row.value(QStringLiteral("DESCRIZIONE")).toString()});
    }
    return out;
}

} // namespace code_tables

bool TableGenerator::numberGiven(const QString& text) {
    if (text.trimmed().isEmpty() || text.trimmed().toLongLong() == 0) {
        run_.dialogs->tell(QStringLiteral("Il campo non può avere valore zero"),
                           QStringLiteral("Attenzione!"));
        return false;
    }
    return true;
}

int TableGenerator::generate() {
    if (!numberGiven(from) || !numberGiven(to)) {
        return -1;
    }
    const int first = from.trimmed().toInt();
    const int last = to.trimmed().toInt();
    if (last <= first) {
        run_.dialogs->tell(QStringLiteral("Valore deve essere maggiore del valore iniziale"),
                           QStringLiteral("Attenzione!"));
        return -1;
    }
    if (!run_.dialogs->ask(QStringLiteral("Confermi generazione tavoli per la sala ?"),
                           QStringLiteral("Attenzione"), false)) {
        return -1;
    }
    int added = 0;
    Transaction tx(*run_.db);
    // A code the hall already has is skipped, whatever its group.
    QSet<QString> taken;
    for (const QSqlRecord& row : run_.db->selectRows(
             QStringLiteral("SELECT codice FROM multicodici WHERE sala = ?"), {hall_})) {
        taken.insert(row.value(0).toString().toUpper());
    }
    for (int n = first; n <= last; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (taken.contains(code)) {
            continue;
        }
        run_.db->insertRecord(QStringLiteral("multicodici"),
                              {{QStringLiteral("GRUPPO"), QStringLiteral("TAV")},
                               {QStringLiteral("CODICE"), code},
                               {QStringLiteral("DESCRIZIONE"), QStringLiteral("Tavolo ") + code},
                               {QStringLiteral("SALA"), hall_}});
        ++added;
    }
    tx.commit();
    run_.dialogs->tell(QStringLiteral("Generati tavoli da ") + QString::number(first) +
                           QStringLiteral(" a ") + QString::number(last),
                       QStringLiteral("Fatto!"));
    return added;
}

} // namespace velmora
