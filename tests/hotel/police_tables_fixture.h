#pragma once

#include "frame/database.h"
#include "hotel/police_tables_import.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace velmora::test {

// A small made-up places table in the portal's shape: municipalities with
// their provinces, a municipality no longer valid, and foreign states with
// Italy among them.
inline const QByteArray kPlacesFile = "Codice;Descrizione;Provincia;DataFineVal\r\n"
                                      "100000100;ITALIA;ES;\r\n"
                                      "100000216;GERMANIA;ES;\r\n"
                                      "100000235;ROMANIA;ES;\r\n"
                                      "405058091;ROMA;RM;\r\n"
                                      "403015146;MILANO;MI;\r\n"
                                      "405048017;FIRENZE;FI;\r\n"
                                      "405058900;ROMAGNANO VECCHIO;RM;31/12/2015\r\n";
// The identity document types.
inline const QByteArray kDocumentsFile = "Codice;Descrizione\n"
                                         "IDENT;CARTA DI IDENTITA'\n"
                                         "IDELE;CARTA IDENTITA' ELETTRONICA\n"
                                         "PASOR;PASSAPORTO ORDINARIO\n"
                                         "PATEN;PATENTE DI GUIDA\n";

// Files written for an import, in a folder of their own.
class TableFiles {
public:
    QString write(const QByteArray& content) {
        const QString path = dir_.filePath(QStringLiteral("tabella%1.csv").arg(++count_));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
        return path;
    }
    // Imports the file; its outcome's message.
    QString import(Database& db, const QByteArray& content) {
        return hotel::police::importTable(db, write(content)).message;
    }
    // The made-up places and document types, imported.
    void importBoth(Database& db) {
        import(db, kPlacesFile);
        import(db, kDocumentsFile);
    }

private:
    QTemporaryDir dir_;
    int count_ = 0;
};

} // namespace velmora::test
