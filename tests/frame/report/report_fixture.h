#pragma once

#include "frame/database.h"
#include "frame/report/report_request.h"
#include "frame/schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace velmora::test {

inline QString sourceDir() {
    return QStringLiteral(VELMORA_SOURCE_DIR);
}
inline QString layoutsDir() {
    return sourceDir() + QStringLiteral("/layouts");
}
inline QString fixturesDir() {
    return sourceDir() + QStringLiteral("/tests/frame/report/fixtures");
}

// Runs the statements of a fixture file of tests/frame/report/fixtures: lines
// beginning with "--" are comments, a ';' at the end of a line ends a statement.
inline void loadFixture(Database& db, const QString& name) {
    QFile file(fixturesDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("fixture missing: " + name.toStdString());
    }
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--"))) {
            text += line + QLatin1Char('\n');
        }
    }
    static const QRegularExpression end(QStringLiteral(";\\s*\\n"));
    for (const QString& statement : text.split(end, Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty()) {
            db.execute(statement);
        }
    }
}

// A local SQLite file with the main tables or the work tables of the
// temporary database, filled from fixture files. Printing always reads a local
// file, whatever engine the main database uses.
class FixtureDatabase {
public:
    enum class Kind { Main, Temp };

    FixtureDatabase(Kind kind, const QStringList& fixtures = {}) {
        path_ = dir_.filePath(kind == Kind::Main ? QStringLiteral("main.db")
                                                 : QStringLiteral("temp_risto.db"));
        db_ = Database::open(path_, Database::OpenMode::CreateIfMissing);
        if (kind == Kind::Main) {
            schema::createMain(*db_);
        } else {
            schema::createTemp(*db_);
        }
        for (const QString& fixture : fixtures) {
            loadFixture(*db_, fixture);
        }
    }
    const QString& path() const { return path_; }
    Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> db_;
};

// Every shipped layout with the fixture it is rendered from.

// The rows a document layout prints: {table, column, value}, or none.
struct Selection {
    const char* table = nullptr;
    const char* column = nullptr;
    const char* value = nullptr;
};

struct GoldenCase {
    const char* layout;
    const char* fixture; // "main.sql" reads the main database, others a work database
    Selection selection;
    std::vector<const char*> formulas;
};

inline void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.layout;
}

inline const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases{
        {"risto_comanda.rpt", "bill.sql", {}, {}},
        {"risto_preconto.rpt", "bill.sql", {}, {}},
        {"risto_contoragg.rpt", "bill.sql", {}, {}},
        {"risto_contoragg2.rpt", "bill.sql", {}, {}},
        {"alb-conto.rpt", "hotel.sql", {}, {}},
        {"Risto-RiepALB.rpt",
         "hotel.sql",
         {},
         {"datainizio= '13/03/2026'", "datafine= '14/03/2026'"}},
        {"alb-planning.rpt",
         "hotel.sql",
         {},
         {"settimana='SETTIMANA DAL 09/03/2026 AL 15/03/2026'", "intestazione1='Lunedì 09/03/2026'",
          "intestazione2='Martedì 10/03/2026'", "intestazione3='Mercoledì 11/03/2026'",
          "intestazione4='Giovedì 12/03/2026'", "intestazione5='Venerdì 13/03/2026'",
          "intestazione6='Sabato 14/03/2026'", "intestazione7='Domenica 15/03/2026'"}},
        {"alb-istat.rpt",
         "hotel.sql",
         {},
         {"mese= '03/2026'", "struttura= 'SI0042'", "camere= '12'", "letti= '24'"}},
        {"alb-tassa.rpt", "hotel.sql", {}, {"mese= '03/2026'"}},
        {"Risto-Sittav.rpt",
         "board.sql",
         {},
         {"datainizio= '13/03/2026'", "datafine= '14/03/2026'"}},
        {"risto-listart1.rpt", "dishes.sql", {}, {}},
        {"stat-piatti.rpt",
         "dishes.sql",
         {},
         {"datainizio= '01/03/2026'", "datafine= '14/03/2026'", "categoria=''"}},
        {"frontalini.rpt", "main.sql", {"ARTICOLI", "codart", "0000012"}, {}},
        {"ricevuta.rpt", "main.sql", {"TABFAT01", "Rifdoc", "2026R100000003"}, {}},
        {"fattura.rpt", "main.sql", {"TABFAT01", "Rifdoc", "2026F100000001"}, {}},
        {"fattura_elettronica.rpt", "einvoice.sql", {}, {}},
    };
    return cases;
}

// A case ready to render: the work database it reads, when it reads one, and
// its request, with the business's own data read from `main`.
struct CaseRequest {
    std::unique_ptr<FixtureDatabase> work;
    ReportRequest request;
};

inline CaseRequest requestFor(const GoldenCase& c, FixtureDatabase& main) {
    CaseRequest out;
    out.request.reportFile = layoutsDir() + QLatin1Char('/') + QLatin1String(c.layout);
    out.request.dataFile = main.path();
    if (QLatin1String(c.fixture) != QLatin1String("main.sql")) {
        out.work = std::make_unique<FixtureDatabase>(FixtureDatabase::Kind::Temp,
                                                     QStringList{QLatin1String(c.fixture)});
        out.request.dataFile = out.work->path();
    }
    if (c.selection.table != nullptr) {
        out.request.selection = {{QLatin1String(c.selection.table),
                                  QLatin1String(c.selection.column),
                                  QLatin1String(c.selection.value)}};
    }
    for (const char* formula : c.formulas) {
        out.request.formulas << QString::fromUtf8(formula);
    }
    out.request.settingsDb = &main.db();
    return out;
}

} // namespace velmora::test
