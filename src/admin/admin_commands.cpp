#include "admin/admin_commands.h"

#include "admin/console_dialogs.h"
#include "frame/database.h"
#include "frame/fixed_records.h"
#include "frame/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace velmora::admin {

void fillDemo(Database& db);

namespace {

const char* const kUsage =
    "Uso: velmora-admin COMANDO DATABASE\n"
    "  DATABASE e' il percorso di un file SQLite oppure un indirizzo\n"
    "  postgresql://utente@host:porta/nome (password da ~/.pgpass o PGPASSWORD).\n"
    "Comandi:\n"
    "  init DATABASE      crea le tabelle, aggiorna lo schema e i record fissi\n"
    "  upgrade DATABASE   aggiorna lo schema (aggiunge i campi mancanti)\n"
    "  demo DATABASE      inserisce i dati dimostrativi in un database inizializzato\n";

void printError(const QString& text) {
    QTextStream(stderr) << "velmora-admin: " << text << Qt::endl;
}

std::unique_ptr<Database> openForInit(const QString& location) {
    if (!Database::isServerLocation(location)) {
        const QFileInfo info(location);
        if (!info.absoluteDir().exists()) {
            QDir().mkpath(info.absolutePath());
        }
    }
    return Database::open(location, Database::OpenMode::CreateIfMissing);
}

} // namespace

void init(const QString& location, Dialogs& dialogs) {
    auto db = openForInit(location);
    schema::createMain(*db);
    schema::upgrade(*db);
    ensureFixedRecords(*db, dialogs);
}

int upgrade(const QString& location) {
    auto db = Database::open(location);
    return schema::upgrade(*db);
}

void demo(const QString& location, Dialogs&) {
    auto db = Database::open(location);
    if (!db->tableExists(QStringLiteral("risto_contitesta"))) {
        throw DbError(DbError::kGeneric, QStringLiteral("velmora-admin"),
                      QStringLiteral("il database non è inizializzato: eseguire prima "
                                     "\"velmora-admin init\""));
    }
    fillDemo(*db);
}

int run(const QStringList& arguments) {
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        QTextStream(stdout) << kUsage;
        return 0;
    }
    if (arguments.size() != 2) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    const QString& command = arguments[0];
    const QString& location = arguments[1];
    ConsoleDialogs dialogs;
    try {
        if (command == QLatin1String("init")) {
            init(location, dialogs);
        } else if (command == QLatin1String("upgrade")) {
            const int added = upgrade(location);
            QTextStream(stdout) << "Campi aggiunti: " << added << Qt::endl;
        } else if (command == QLatin1String("demo")) {
            demo(location, dialogs);
        } else {
            printError(QStringLiteral("comando sconosciuto: ") + command);
            QTextStream(stderr) << kUsage;
            return 2;
        }
    } catch (const DbError& error) {
        printError(error.number() == DbError::kUnrecognizedDatabase
                       ? QStringLiteral("formato di database non corretto: ") +
                             Database::displayLocation(location)
                       : error.description());
        return 1;
    }
    return 0;
}

} // namespace velmora::admin
