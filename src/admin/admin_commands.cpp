/*
 * Command-line administration tool: run picks a handler from the first argument, and each handler
 * returns the process exit code. The codes are 0 when done, 1 when the work failed and 2 for a bad
 * command line, and errors go to standard error through printError. Most commands parse their
 * arguments with commandLine, which collects one bare value and "--name value" options that may
 * each appear once. print keeps its own loop because --formula and --select may repeat. For the
 * password command, run keeps a HiddenInput alive while the password is read, so nothing typed at
 * a terminal is echoed and prompts appear only there.
 */
#include "admin/admin_commands.h"

#include "admin/console_dialogs.h"
#include "documents/einvoice/einvoice.h"
#include "frame/access.h"
#include "frame/database.h"
#include "frame/fixed_records.h"
#include "frame/paths.h"
#include "frame/report/print_report.h"
#include "frame/report/report_engine.h"
#include "frame/schema.h"
#include "frame/settings_store.h"
#include "hotel/duties/istat_store.h"
#include "hotel/duties/police_report.h"
#include "hotel/police_tables_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <optional>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace velmora::admin {

// Both are used only by demo: the first fills the opened database, the second fills the separate
// list of towns.
void fillDemo(Database& db);
void fillDemoTowns(Database& db);

namespace {

// Written to standard error after each command-line mistake, and to standard output for a lone
// --help or -h.
const char* const kUsage =
    "Uso: velmora-admin COMANDO DATABASE\n"
    "  DATABASE e' il percorso di un file SQLite oppure un indirizzo\n"
    "  postgresql://utente@host:porta/nome (password da ~/.pgpass o PGPASSWORD).\n"
    "Comandi:\n"
    "  init DATABASE      crea le tabelle, aggiorna lo schema e i record fissi\n"
    "  upgrade DATABASE   aggiorna lo schema (aggiunge i campi mancanti)\n"
    "  demo DATABASE      inserisce i dati dimostrativi in un database inizializzato\n"
    "  print REPORT --data ARCHIVIO [--select FORMULA] [--formula nome=valore ...]\n"
    "        [--db DATABASE] --pdf FILE.pdf\n"
    "                     stampa un report in PDF; REPORT e' un file .rpt oppure il nome\n"
    "                     di un report installato; --db indica il database principale\n"
    "                     da cui leggere i dati della ditta\n"
    "  tabelle-alloggiati FILE --db DATABASE\n"
    "  alloggiati GG/MM/AAAA --db DATABASE --out FILE [--oggi GG/MM/AAAA]\n"
    "                     le schedine degli arrivi del giorno (e di quelli del giorno\n"
    "                     prima non inviati); --oggi: il giorno dell'invio, se non oggi\n"
    "  istat MM/AAAA --db DATABASE --out FILE.xml\n"
    "                     il movimento dei clienti del mese per la regione\n"
    "  fatturapa RIFERIMENTO --db DATABASE --out CARTELLA\n"
    "                     scrive la fattura elettronica del documento (per esempio\n"
    "                     2026F100000012) nella cartella, dopo averla verificata\n"
    "                     importa una tabella del portale Alloggiati (luoghi oppure\n"
    "                     tipi documento), sostituendo le righe di quella tabella\n"
    "  password LIVELLO   cambia la password di accesso del livello 1, 2 o 3 di questa\n"
    "                     postazione; la nuova password si scrive due volte (senza\n"
    "                     che appaia), oppure si legge dall'ingresso standard su due righe\n";

// Keeps what is typed at the terminal from being shown, for as long as it lives.
class HiddenInput {
public:
    // active_ ends up true only when echo was really switched off, so the destructor restores the
    // saved mode only when it was changed.
    HiddenInput() {
#ifdef Q_OS_WIN
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        active_ = GetConsoleMode(input_, &saved_) != 0 &&
                  SetConsoleMode(input_, saved_ & ~DWORD(ENABLE_ECHO_INPUT)) != 0;
#else
        // Input that is not a terminal, such as two lines piped in, is read as it is, with no
        // terminal calls.
        active_ = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (active_) {
            termios quiet = saved_;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so keystrokes made before the
            // prompt do not become part of the password.
            active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    // Puts back the mode saved by the constructor; the object must therefore live until the
    // password lines have been read.
    ~HiddenInput() {
        if (active_) {
#ifdef Q_OS_WIN
            SetConsoleMode(input_, saved_);
#else
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
        }
    }
    // Copying is forbidden because two copies would each restore the same saved mode.
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    // Whether the input is a terminal that now hides what is typed.
    bool active() const {
        return active_;
    }

private:
    bool active_ = false;
#ifdef Q_OS_WIN
    HANDLE input_ = nullptr;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
};

void printError(const QString& text) {
    QTextStream(stderr) << "velmora-admin: " << text << Qt::endl;
}

// For a file location the missing parent folders are created first, so a database path inside a
// new folder can be opened with CreateIfMissing; server locations go straight to Database::open.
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

// The steps run in order: tables first, then the added fields, and the fixed records last, once
// every table and field exists.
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
    // The table is taken as the sign of an initialised database; the DbError thrown here reaches
    // run, which exits with 1.
    if (!db->tableExists(QStringLiteral("risto_contitesta"))) {
        throw DbError(DbError::kGeneric, QStringLiteral("velmora-admin"),
                      QStringLiteral("il database non è inizializzato: eseguire prima "
                                     "\"velmora-admin init\""));
    }
    fillDemo(*db);
    // The guests' town search reads the shared folder's list of towns; a
    // demo installation gets a short one when it has none.
    const QString towns = paths::municipalities();
    // The parent folder of the towns file is created so that CreateIfMissing can make the file.
    QDir().mkpath(QFileInfo(towns).absolutePath());
    auto list = Database::open(towns, Database::OpenMode::CreateIfMissing);
    fillDemoTowns(*list);
}

// An existing file gives its absolute path. A missing path that is not a plain name comes back
// unchanged, and the failure shows up later when the report is run. A plain name such as "fattura"
// is searched for in the installed layout folders.
QString findLayout(const QString& layout) {
    if (QFileInfo(layout).isFile()) {
        return QFileInfo(layout).absoluteFilePath();
    }
    if (!paths::isPlainFileName(layout)) {
        return layout;
    }
    return QDir::cleanPath(layouts::find(layouts::folders(layouts::reportDirSetting(), QString(),
                                                          QCoreApplication::applicationDirPath()),
                                         layout));
}

int print(const QStringList& arguments) {
    ReportRequest request;
    request.destination = ReportDestination::Pdf;
    QString mainDatabase;
    QString layout;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // An option given as the last argument has no value, so it falls through to the last
        // branch and is reported as invalid.
        const bool hasValue = i + 1 < arguments.size();
        if (arg == QLatin1String("--data") && hasValue) {
            request.dataFile = arguments[++i];
        } else if (arg == QLatin1String("--select") && hasValue) {
            const QString formula = arguments[++i];
            const auto selection = report::parseSelection(formula);
            if (!selection) {
                printError(QStringLiteral("formula di selezione non valida: ") + formula);
                return 2;
            }
            // Each --select formula is added to request.selection, so the option may be given more
            // than once.
            request.selection += *selection;
        } else if (arg == QLatin1String("--pdf") && hasValue) {
            request.pdfFile = arguments[++i];
        } else if (arg == QLatin1String("--db") && hasValue) {
            mainDatabase = arguments[++i];
        } else if (arg == QLatin1String("--formula") && hasValue) {
            const QString formula = arguments[++i];
            const qsizetype equals = formula.indexOf(QLatin1Char('='));
            // Refuses a formula with no '=' (indexOf gives -1) or with an empty name (0). For
            // example, "anno=2025" gives equals 4, the name "anno" (trimmed) and the value "2025"
            // (not trimmed).
            if (equals <= 0) {
                printError(QStringLiteral("formula non valida (nome=valore): ") + formula);
                return 2;
            }
            request.formulas << ReportRequest::formula(formula.left(equals).trimmed(),
                                                       formula.mid(equals + 1));
        } else if (layout.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            layout = arg;
        } else {
            printError(QStringLiteral("argomento non valido: ") + arg);
            QTextStream(stderr) << kUsage;
            return 2;
        }
    }
    // The layout and --pdf are required here; a missing --data is not checked at this point.
    if (layout.isEmpty() || request.pdfFile.isEmpty()) {
        QTextStream(stderr) << kUsage;
        return 2;
    }
    request.reportFile = findLayout(layout);
    // request.settingsDb is a plain pointer, so settings must stay alive until report::run has
    // returned.
    std::unique_ptr<Database> settings;
    if (!mainDatabase.isEmpty()) {
        try {
            settings = Database::open(mainDatabase);
        } catch (const DbError& error) {
            printError(error.description());
            return 1;
        }
        request.settingsDb = settings.get();
    }
    ConsoleDialogs dialogs;
    const ReportOutcome outcome = report::run(request, dialogs, nullptr);
    // Nothing is printed here on failure; the exit code is 1.
    if (!outcome.done) {
        return 1;
    }
    QTextStream(stdout) << "Creato " << outcome.pdfFile << " (pagine: " << outcome.pages << ")"
                        << Qt::endl;
    return 0;
}

// Exactly one argument is allowed, a level from 1 to AccessPasswords::kLevels. "2" is accepted,
// while "4", "x" or "2 x" give exit code 2.
int password(const QStringList& arguments, QTextStream& in, QTextStream* prompts) {
    bool ok = false;
    const int level = arguments.value(0).toInt(&ok);
    if (arguments.size() != 1 || !ok || level < 1 || level > AccessPasswords::kLevels) {
        printError(QStringLiteral("indicare il livello: 1, 2 o 3"));
        return 2;
    }
    // Read as typed: blanks are part of the password.
    auto read = [&](const QString& prompt) {
        if (prompts != nullptr) {
            *prompts << prompt << Qt::flush;
        }
        // At end of input readLine returns a null string, which is different from an empty line.
        const QString line = in.readLine();
        if (prompts != nullptr) {
            // The Enter that ended the line was not shown either.
            *prompts << Qt::endl;
        }
        return line;
    };
    const QString typed = read(QStringLiteral("Nuova password del livello %1: ").arg(level));
    const QString again = read(QStringLiteral("Ripeti la nuova password: "));
    // Only a missing line stops here; an empty password line goes on to the refusal check.
    if (typed.isNull() || again.isNull()) {
        printError(QStringLiteral("la password va scritta due volte, una per riga: nulla è "
                                  "cambiato"));
        return 1;
    }
    if (typed != again) {
        printError(QStringLiteral("le due password non coincidono: nulla è cambiato"));
        return 1;
    }
    // A refusal is checked against the stored settings; an empty text means the password is
    // accepted.
    const QString refusal = AccessPasswords::load().refusal(level, typed);
    if (!refusal.isEmpty()) {
        printError(refusal + QStringLiteral(": nulla è cambiato"));
        return 1;
    }
    if (!AccessPasswords::store(level, typed)) {
        printError(QStringLiteral("impossibile scrivere le impostazioni di accesso"));
        return 1;
    }
    QTextStream(stdout) << "Password del livello " << level << " cambiata." << Qt::endl;
    return 0;
}

// A command's one value and its "--name value" options. Empty, with the
// usage told, for a line that is not one (a missing value or required
// option, an unknown or repeated argument).
struct CommandLine {
    // The single bare argument, for example the date or the file.
    QString value;
    // Keyed by the option as typed, "--" included, for example "--db".
    QHash<QString, QString> options;
};

// An argument becomes an option only if it is in known, has a following argument and has not been
// seen before. With "--db a --db b", the second --db starts with "--" and is refused. A second
// bare value is refused as well.
std::optional<CommandLine> commandLine(const QStringList& arguments, const QStringList& known,
                                       const QStringList& required) {
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (known.contains(a) && i + 1 < arguments.size() && !line.options.contains(a)) {
            line.options.insert(a, arguments[++i]);
        } else if (line.value.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            line.value = a;
        } else {
            printError(QStringLiteral("argomento non valido: ") + a);
            QTextStream(stderr) << kUsage;
            return std::nullopt;
        }
    }
    // Every required option must be present, and so must the bare value; a missing one prints only
    // the usage, with no error line.
    const bool complete = std::all_of(required.cbegin(), required.cend(),
                                      [&](const QString& o) { return line.options.contains(o); });
    if (line.value.isEmpty() || !complete) {
        QTextStream(stderr) << kUsage;
        return std::nullopt;
    }
    return line;
}

// A day written dd/mm/yyyy; invalid, with the error told, otherwise.
QDate dayArgument(const QString& text, const QString& prefix = {}) {
    // The prefix lets istat reuse the day format: "03/2025" becomes "01/03/2025", the first day of
    // that month.
    const QDate day = QDate::fromString(prefix + text, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid()) {
        printError(QStringLiteral("data non valida: ") + text);
    }
    return day;
}

int policeTables(const QStringList& arguments) {
    const QString dbOption = QStringLiteral("--db");
    const auto line = commandLine(arguments, {dbOption}, {dbOption});
    if (!line) {
        return 2;
    }
    const QString file = line->value;
    const QString location = line->options.value(dbOption);
    try {
        auto db = Database::open(location);
        const auto outcome = hotel::police::importTable(*db, file);
        if (!outcome.done) {
            printError(outcome.message);
            return 1;
        }
        QTextStream(stdout) << outcome.message << Qt::endl;
        return 0;
    } catch (const DbError& error) {
        printError(error.description());
        return 1;
    }
}

// today is the real current date from run unless --oggi replaces it.
int policeFile(const QStringList& arguments, QDate today) {
    const QString dbOption = QStringLiteral("--db");
    const QString outOption = QStringLiteral("--out");
    const QString todayOption = QStringLiteral("--oggi");
    const auto line =
        commandLine(arguments, {dbOption, outOption, todayOption}, {dbOption, outOption});
    if (!line) {
        return 2;
    }
    const QDate day = dayArgument(line->value);
    if (line->options.contains(todayOption)) {
        today = dayArgument(line->options.value(todayOption));
    }
    // Each invalid date has already been reported by dayArgument, so both can be reported before
    // the exit with 2.
    if (!day.isValid() || !today.isValid()) {
        return 2;
    }
    const QString location = line->options.value(dbOption);
    const QString out = line->options.value(outOption);
    try {
        auto db = Database::open(location);
        const auto outcome = hotel::police::writeFile(*db, day, today, out);
        // Every problem is printed before the summary line; problems are checked before
        // outcome.error.
        for (const auto& problem : outcome.problems) {
            printError(problem.text);
        }
        if (!outcome.problems.isEmpty()) {
            printError(QStringLiteral("schedine non scritte: correggere i dati indicati"));
            return 1;
        }
        if (!outcome.error.isEmpty()) {
            printError(outcome.error);
            return 1;
        }
        // Prints either that there is no one to send or the number of guests with the file's
        // native path.
        QTextStream(stdout)
            << (outcome.nothingToSend()
                    ? QStringLiteral("Nessun ospite da inviare")
                    : QStringLiteral("Schedine di %1 ospiti in ").arg(outcome.guests) +
                          QDir::toNativeSeparators(outcome.path))
            << Qt::endl;
        return 0;
    } catch (const DbError& error) {
        printError(error.description());
        return 1;
    }
}

int electronicInvoice(const QStringList& arguments) {
    const QString dbOption = QStringLiteral("--db");
    const QString outOption = QStringLiteral("--out");
    const auto line = commandLine(arguments, {dbOption, outOption}, {dbOption, outOption});
    if (!line) {
        return 2;
    }
    // The folder is made absolute before the database is opened, and the reference is trimmed of
    // surrounding blanks.
    const QString out = QDir(line->options.value(outOption)).absolutePath();
    try {
        auto db = Database::open(line->options.value(dbOption));
        ConsoleDialogs dialogs;
        const auto outcome =
            einvoice::writeFile(*db, dialogs, einvoice::schemaAt(einvoice::installedSchema()),
                                line->value.trimmed(), out);
        if (!outcome.error.isEmpty()) {
            printError(outcome.error);
            return 1;
        }
        QTextStream(stdout) << QDir::toNativeSeparators(outcome.path) << Qt::endl;
        return 0;
    } catch (const DbError& error) {
        printError(error.description());
        return 1;
    }
}

int guestMovement(const QStringList& arguments) {
    const QString dbOption = QStringLiteral("--db");
    const QString outOption = QStringLiteral("--out");
    const auto line = commandLine(arguments, {dbOption, outOption}, {dbOption, outOption});
    if (!line) {
        return 2;
    }
    // "MM/yyyy" is checked as the first day of the month, so "13/2025" is reported as invalid.
    const QDate month = dayArgument(line->value, QStringLiteral("01/"));
    if (!month.isValid()) {
        return 2;
    }
    const QString location = line->options.value(dbOption);
    const QString out = line->options.value(outOption);
    try {
        auto db = Database::open(location);
        ConsoleDialogs dialogs;
        // The settings are read through this store from the same database that supplies the
        // month's data.
        SettingsStore settings(*db, dialogs);
        const QString failure =
            hotel::istat_data::writeMonthXml(hotel::istat_data::month(*db, settings, month), out);
        if (!failure.isEmpty()) {
            printError(failure);
            return 1;
        }
        QTextStream(stdout)
            << QStringLiteral("Movimento di %1 in ").arg(month.toString(QStringLiteral("MM/yyyy")))
            << QDir::toNativeSeparators(out) << Qt::endl;
        return 0;
    } catch (const DbError& error) {
        printError(error.description());
        return 1;
    }
}

// Commands with their own argument rules are matched first. Only init, upgrade and demo need
// exactly two arguments, the command and the database.
int run(const QStringList& arguments) {
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("fatturapa")) {
        return electronicInvoice(arguments.mid(1));
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("istat")) {
        return guestMovement(arguments.mid(1));
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("alloggiati")) {
        return policeFile(arguments.mid(1), QDate::currentDate());
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("print")) {
        return print(arguments.mid(1));
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("tabelle-alloggiati")) {
        return policeTables(arguments.mid(1));
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("password")) {
        QTextStream in(stdin);
        // At a terminal the password is asked for and not shown.
        const HiddenInput hidden;
        QTextStream prompts(stderr);
        // Prompts are passed only when echo was switched off; piped input gets no prompts.
        return password(arguments.mid(1), in, hidden.active() ? &prompts : nullptr);
    }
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
            // The database is opened a second time to list findings that still need correcting;
            // they go to standard error, but the exit code stays 0.
            const int added = upgrade(location);
            QTextStream(stdout) << "Campi aggiunti: " << added << Qt::endl;
            const auto db = Database::open(location);
            for (const QString& finding : schema::unguardedFindings(*db)) {
                printError(finding + QStringLiteral(" (da correggere)"));
            }
        } else if (command == QLatin1String("demo")) {
            demo(location, dialogs);
        } else {
            printError(QStringLiteral("comando sconosciuto: ") + command);
            QTextStream(stderr) << kUsage;
            return 2;
        }
    } catch (const DbError& error) {
        // An unrecognised database is reported with its display location instead of the driver's
        // description; every other DbError shows its own description.
        printError(error.number() == DbError::kUnrecognizedDatabase
                       ? QStringLiteral("formato di database non corretto: ") +
                             Database::displayLocation(location)
                       : error.description());
        return 1;
    }
    return 0;
}

} // namespace velmora::admin
