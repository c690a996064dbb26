#include "frame/fixed_records.h"

#include "frame/database.h"
#include "frame/lookups.h"
#include "frame/settings_store.h"

#include <QSqlRecord>

namespace velmora {

namespace {

void ensureBoardArticles(Database& db) {
    for (int n = 1; n <= 5; ++n) {
        const QString room = Lookups::roomTypeName(n);
        const QList<QPair<QString, QString>> articles{
            {QStringLiteral("PENS-M%1").arg(n), QStringLiteral("MEZZA PENSIONE ") + room},
            {QStringLiteral("PENS-C%1").arg(n), QStringLiteral("PENSIONE COMPLETA ") + room}};
        for (const auto& [code, description] : articles) {
            if (db.findRecord(QStringLiteral("Articoli"), {{QStringLiteral("CODART"), code}})) {
                continue;
            }
            db.insertRecord(QStringLiteral("Articoli"),
                            {{QStringLiteral("CODART"), code},
                             {QStringLiteral("DESART"), description},
                             {QStringLiteral("UNMIS"), QStringLiteral("NR")},
                             {QStringLiteral("ALIVA"), QStringLiteral("10")},
                             {QStringLiteral("TIPOART"), 99}});
        }
    }
}

void ensureServiceNoteTypes(Database& db) {
    // A service note prints as the restaurant invoice does: its layout, and
    // through the preview unless the invoice goes straight to the printer.
    const auto invoice = db.selectRow(
        QStringLiteral("SELECT Nomereport, StampaDiretta FROM Tipodoc WHERE codice = 'F1'"));
    const QString invoiceReport = invoice ? invoice->value(0).toString() : QString();
    const bool invoiceDirect = invoice && !invoice->isNull(1) && invoice->value(1).toBool();
    const QList<QPair<QString, QString>> types{
        {QStringLiteral("O1"), QStringLiteral("PRESTAZIONE RIST.")},
        {QStringLiteral("O2"), QStringLiteral("PRESTAZIONE ALBERGO")}};
    for (const auto& [code, description] : types) {
        if (!db.selectValue(QStringLiteral("SELECT codice FROM Tipodoc WHERE codice = ?"), {code})
                 .trimmed()
                 .isEmpty()) {
            continue;
        }
        db.insertRecord(QStringLiteral("Tipodoc"),
                        {{QStringLiteral("Codice"), code},
                         {QStringLiteral("Descrizione"), description},
                         {QStringLiteral("Nomereport"), invoiceReport},
                         {QStringLiteral("StampaDiretta"), invoiceDirect}});
    }
}

} // namespace

void ensureFixedRecords(Database& db, Dialogs& dialogs) {
    Transaction tx(db);
    ensureBoardArticles(db);
    ensureServiceNoteTypes(db);
    SettingsStore settings(db, dialogs);
    settings.WriteSetting(QStringLiteral("RISTO_TIPDOC_O1"), QStringLiteral("O1"));
    settings.WriteSetting(QStringLiteral("ALB_TIPDOC_O2"), QStringLiteral("O2"));
    tx.commit();
}

} // namespace velmora
