/*
 * Tests the import of the portal's code tables and their later use. TableFiles writes each CSV
 * into a temporary folder. importTable recognises the table from the header, validates every row
 * and replaces that table's rows in one transaction, answering with an outcome whose message the
 * tests compare. stored() renders both tables, so a refused or failed import can be shown to leave
 * them unchanged. Further tests cover the menu command, two connections importing at once, a table
 * larger than one statement, the code pickers, and the schema upgrade that adds the police fields
 * and tables to an older database.
 */
#include "frame/schema.h"
#include "hotel/police_tables_import.h"
#include "hotel/police_tables_store.h"
#include "hotel_fixture.h"
#include "police_tables_fixture.h"
#include "shared_windows/code_lookup_screen.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

using hotel::police::DocumentType;
using hotel::police::Place;

// Each test gets its own hotel database with dialogs and run context, and its own folder of table
// files.
class PoliceTablesTest : public ::testing::Test {
protected:
    // Every row of both tables, as text, in code order.
    QStringList stored() {
        QStringList rows;
        for (const QSqlRecord& r : data.db().selectRows(
                 QStringLiteral("SELECT codice, descrizione, provincia, stato, datafineval FROM "
                                "alloggiati_luoghi ORDER BY codice"))) {
            // One row per place as code|description|province|S or N|end date in ISO form, empty
            // when there is none. Document types follow as code|description.
            rows << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                r.value(3).toBool() ? "S" : "N",
                                SqlDialect::toDate(r.value(4)).toString(Qt::ISODate)}
                        .join(u'|');
        }
        for (const QSqlRecord& r : data.db().selectRows(QStringLiteral(
                 "SELECT codice, descrizione FROM alloggiati_documenti ORDER BY codice"))) {
            rows << r.value(0).toString() + u'|' + r.value(1).toString();
        }
        return rows;
    }

    test::HotelData data;
    test::TableFiles files;
};

TEST_F(PoliceTablesTest, AFileIsKnownByItsHeaderAndReplacesItsTableOnly) {
    // The header alone tells the two files apart, and the message names the table and the number
    // of rows read.
    EXPECT_EQ(files.import(data.db(), test::kPlacesFile),
              QStringLiteral("Tabella luoghi (comuni e stati): importate 7 righe"));
    EXPECT_EQ(files.import(data.db(), test::kDocumentsFile),
              QStringLiteral("Tabella tipi documento: importate 4 righe"));
    // In this data the row with province ES is stored with its state flag set, and a municipality
    // with an end date keeps that date.
    EXPECT_EQ(hotel::police::place(data.db(), QStringLiteral("100000100")),
              (Place{QStringLiteral("100000100"), QStringLiteral("ITALIA"), QStringLiteral("ES"),
                     true, QDate()}));
    EXPECT_EQ(hotel::police::place(data.db(), QStringLiteral("405058900")),
              (Place{QStringLiteral("405058900"), QStringLiteral("ROMAGNANO VECCHIO"),
                     QStringLiteral("RM"), false, QDate(2015, 12, 31)}));
    EXPECT_EQ(hotel::police::documentType(data.db(), QStringLiteral("PASOR")),
              (DocumentType{QStringLiteral("PASOR"), QStringLiteral("PASSAPORTO ORDINARIO")}));

    // A newer places file: quoted fields, Latin-1 text, lower-case province;
    // the rows of the older file go, the document types stay.
    EXPECT_EQ(files.import(data.db(), "codice;descrizione;provincia;datafineval\n"
                                      "\"403013075\";\"CANT\xD9\";co;\n"
                                      "100000100;\"ITALIA; REPUBBLICA\";ES;\n"),
              QStringLiteral("Tabella luoghi (comuni e stati): importate 2 righe"));
    // The lower-case header is accepted. Quotes are removed, the quoted semicolon stays inside the
    // description, the Latin-1 byte is read as the Ù in the expected row, and the province is
    // upper-cased. Only the two new places remain, while the four document types are untouched.
    EXPECT_EQ(stored(),
              (QStringList{"100000100|ITALIA; REPUBBLICA|ES|S|", "403013075|CANTÙ|CO|N|",
                           "IDELE|CARTA IDENTITA' ELETTRONICA", "IDENT|CARTA DI IDENTITA'",
                           "PASOR|PASSAPORTO ORDINARIO", "PATEN|PATENTE DI GUIDA"}));
}

TEST_F(PoliceTablesTest, ABadFileIsRefusedNamingLineAndFieldAndNothingChanges) {
    files.importBoth(data.db());
    const QStringList before = stored();
    // Seven places and four document types.
    ASSERT_EQ(before.size(), 11);
    // A valid places file of two lines. Most cases append one faulty line, so their refusal names
    // Riga 3.
    const QByteArray places = "Codice;Descrizione;Provincia;DataFineVal\n405058091;ROMA;RM;\n";
    // Lines count from the header as 1, and a blank line counts without being read: in "code too
    // short" the blank third line is skipped and the fault is Riga 4. An empty file fails on its
    // header, and a header followed only by a blank line has no rows.
    const struct {
        const char* what;
        QByteArray content;
        const char* refusal;
    } cases[] = {
        {"another shape", "Codice;Nome;Sigla\n1;A;B\n",
         "Riga 1: intestazione non riconosciuta, attesa "
         "\"Codice;Descrizione;Provincia;DataFineVal\" oppure \"Codice;Descrizione\""},
        {"empty file", "",
         "Riga 1: intestazione non riconosciuta, attesa "
         "\"Codice;Descrizione;Provincia;DataFineVal\" oppure "
         "\"Codice;Descrizione\""},
        {"no rows", "Codice;Descrizione\n\n", "Il file non contiene righe dopo l'intestazione"},
        {"code with a letter", places + "40505809X;ROMA;RM;\n",
         "Riga 3, campo Codice: \"40505809X\" non è un codice di 9 cifre"},
        {"code too short", places + "\n40505809;ROMA;RM;\n",
         "Riga 4, campo Codice: \"40505809\" non è un codice di 9 cifre"},
        {"date that does not read", places + "405058092;ROMA;RM;31/02/2020\n",
         "Riga 3, campo DataFineVal: \"31/02/2020\" non è una data gg/mm/aaaa"},
        {"date in another form", places + "405058092;ROMA;RM;2020-02-01\n",
         "Riga 3, campo DataFineVal: \"2020-02-01\" non è una data gg/mm/aaaa"},
        {"province", places + "405058092;ROMA;R1;\n",
         "Riga 3, campo Provincia: \"R1\" non è una sigla di 2 lettere"},
        {"fields missing", places + "405058092;ROMA;RM\n", "Riga 3: attesi 4 campi, trovati 3"},
        {"no description", places + "405058092;;RM;\n", "Riga 3, campo Descrizione: vuota"},
        {"description too long", places + "405058092;" + QByteArray(61, 'A') + ";RM;\n",
         "Riga 3, campo Descrizione: più lunga di 60 caratteri"},
        {"code twice", places + "405058091;ROMA CAPITALE;RM;\n",
         "Riga 3, campo Codice: \"405058091\" già presente alla riga 2"},
        {"document code too long", "Codice;Descrizione\nPASSAP;PASSAPORTO\n",
         "Riga 2, campo Codice: \"PASSAP\" non è un codice di 1-5 lettere o cifre"},
    };
    // Each refusal comes prefixed with "Tabella non importata. ", and stored() must equal the rows
    // from before, so no case changes either table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(files.import(data.db(), c.content),
                  QStringLiteral("Tabella non importata. ") + QString::fromUtf8(c.refusal));
        EXPECT_EQ(stored(), before);
    }
    // A path that cannot be read gives an outcome that is not done.
    EXPECT_FALSE(
        hotel::police::importTable(data.db(), QStringLiteral("/percorso/inesistente.csv")).done);
}

// "Tabelle Alloggiati" in the menu: a file chosen, the rows imported or the
// refusal told; nothing chosen, nothing told.
TEST_F(PoliceTablesTest, TheCommandTellsTheRowsImportedOrTheRefusal) {
    // Each case answers the file chooser and runs the menu command. The message must carry the
    // expected title and icon.
    const struct {
        QByteArray content; // none: the chooser cancelled
        const char* message;
        const char* title;
        MessageIcon icon;
    } cases[] = {
        {test::kDocumentsFile, "Tabella tipi documento: importate 4 righe", "Tabelle Alloggiati",
         MessageIcon::Information},
        {"Codice;Descrizione\nIDENT\n", "Tabella non importata. Riga 2: attesi 2 campi, trovati 1",
         "Attenzione!", MessageIcon::Warning},
        {{}, nullptr, nullptr, MessageIcon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.constData());
        // A null content stands for a cancelled chooser and answers with a null path. An empty but
        // non-null content would be written as a file.
        data.dialogs.answerFile(c.content.isNull() ? QString() : files.write(c.content));
        hotel::police::importTableChosen(data.run);
        const auto told = data.dialogs.takeMessages();
        // When the chooser is cancelled, the command tells nothing at all.
        if (c.message == nullptr) {
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(told[0].title, QLatin1String(c.title));
        EXPECT_EQ(told[0].icon, c.icon);
    }
    // Four rows after all the cases: the refused IDENT file left the document types imported by
    // the first case.
    EXPECT_EQ(data.value(QStringLiteral("SELECT count(*) FROM alloggiati_documenti")),
              QStringLiteral("4"));
}

// The replacement is one transaction: a write that fails halfway leaves the
// rows that were there.
TEST_F(PoliceTablesTest, AReplacementThatFailsKeepsThePreviousRows) {
    files.importBoth(data.db());
    const QStringList before = stored();
    const Place rome{QStringLiteral("405058091"), QStringLiteral("ROMA"), QStringLiteral("RM"),
                     false, QDate()};
    // The same code twice makes the write throw partway through the replacement. The rows deleted
    // before that point must come back, for both tables.
    EXPECT_THROW(hotel::police::replacePlaces(data.db(), {rome, rome}), DbError);
    const DocumentType id{QStringLiteral("IDENT"), QStringLiteral("CARTA")};
    EXPECT_THROW(hotel::police::replaceDocumentTypes(data.db(), {id, id}), DbError);
    EXPECT_EQ(stored(), before);
}

// Two workstations import at once: the later one waits for the earlier and
// then replaces its rows, leaving only its own file's.
TEST_F(PoliceTablesTest, TwoWorkstationsImportingTakeTurns) {
    files.importBoth(data.db());
    const QString later = files.write("Codice;Descrizione;Provincia;DataFineVal\n"
                                      "405058091;ROMA;RM;\n100000100;ITALIA;ES;\n");
    Database& first = data.db();
    // The first import runs inside an open transaction, so its new rows and locks last until the
    // commit.
    first.begin();
    EXPECT_EQ(files.import(first, test::kPlacesFile),
              QStringLiteral("Tabella luoghi (comuni e stati): importate 7 righe"));
    // Keeps this text if the thread never records an outcome. A DbError's description replaces it,
    // so any failure shows in the comparison.
    QString outcome = QStringLiteral("non eseguito");
    std::thread second([&] {
        try {
            auto db = Database::open(data.tdb.location());
            outcome = hotel::police::importTable(*db, later).message;
        } catch (const DbError& error) {
            outcome = error.description();
        }
    });
    // Commits only after the second import is blocked, so that import replaces the committed seven
    // rows.
    test::waitUntilHeldUp(data.tdb.location());
    first.commit();
    second.join();
    EXPECT_EQ(outcome, QStringLiteral("Tabella luoghi (comuni e stati): importate 2 righe"));
    // The first three sorted rows are the later file's two places, then the first document type,
    // so the seven places of the first import are gone.
    EXPECT_EQ(stored().mid(0, 3), (QStringList{"100000100|ITALIA|ES|S|", "405058091|ROMA|RM|N|",
                                               "IDELE|CARTA IDENTITA' ELETTRONICA"}));
}

// More rows than one statement writes.
TEST_F(PoliceTablesTest, ALargeTableIsWrittenWhole) {
    QByteArray content = "Codice;Descrizione;Provincia;DataFineVal\n";
    // 250 places with codes 401000000 to 401000249, each valid until a future end date.
    for (int n = 0; n < 250; ++n) {
        content += QByteArray::number(401000000 + n) + ";COMUNE " + QByteArray::number(n) +
                   ";TN;01/01/2030\n";
    }
    EXPECT_EQ(files.import(data.db(), content),
              QStringLiteral("Tabella luoghi (comuni e stati): importate 250 righe"));
    // The last row must be present, so rows past the first statement's share are written too.
    EXPECT_EQ(hotel::police::place(data.db(), QStringLiteral("401000249"))->description,
              QStringLiteral("COMUNE 249"));
}

TEST_F(PoliceTablesTest, PickersFindValidCodesByNameOrCode) {
    files.importBoth(data.db());
    using namespace hotel::police;
    // Municipalities leave out states and ROMAGNANO VECCHIO, whose validity ended. States also
    // match by code, and empty text lists every state. % and _ match only themselves. Names match
    // in any case and in any part of the description. Each line is code, tab, description, in
    // description order here.
    const struct {
        LookupKind kind;
        const char* typed;
        const char* title;
        QStringList lines;
    } cases[] = {
        // Municipalities only, and only the valid ones.
        {kMunicipalityLookup, "rom", "Comuni: rom", {"405058091\tROMA"}},
        {kStateLookup, "rom", "Stati: rom", {"100000235\tROMANIA"}},
        {kPlaceLookup, "Rom", "Comuni e Stati: Rom", {"405058091\tROMA", "100000235\tROMANIA"}},
        {kStateLookup, "100000100", "Stati: 100000100", {"100000100\tITALIA"}},
        {kStateLookup,
         "",
         "Stati: ",
         {"100000216\tGERMANIA", "100000100\tITALIA", "100000235\tROMANIA"}},
        {kMunicipalityLookup, "%", "Comuni: %", {}}, // no wildcard
        {kMunicipalityLookup, "r_ma", "Comuni: r_ma", {}},
        {kDocumentTypeLookup, "passa", "Tipi documento: passa", {"PASOR\tPASSAPORTO ORDINARIO"}},
        {kDocumentTypeLookup,
         "identit",
         "Tipi documento: identit",
         {"IDENT\tCARTA DI IDENTITA'", "IDELE\tCARTA IDENTITA' ELETTRONICA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CodeLookupScreen lookup(data.run, c.kind, QString::fromUtf8(c.typed));
        lookup.load();
        // fill succeeds even when nothing matches, leaving no lines.
        ASSERT_TRUE(lookup.fill());
        EXPECT_EQ(lookup.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(lookup.lines(), c.lines);
    }
}

// A database of an older release: the guests and bookings lack the fields
// of the police data, and the code tables are missing.
TEST(PoliceDataUpgrade, AnOlderDatabaseGainsTheFieldsAndTables) {
    test::TestDatabase tdb;
    Database& db = tdb.db();
    // Builds the current schema, then drops the police columns and tables to leave the shape of an
    // older database holding one guest.
    schema::createMain(db);
    const QList<QPair<const char*, QStringList>> added{
        {"albergo_clienti",
         {"sesso", "comunenascita", "provincianascita", "statonascita", "codcittadinanza",
          "comuneresidenza", "statoresidenza", "codtipodocumento", "luogorilascio", "cognome",
          "nome"}},
        {"alb_prenotazioni", {"tipoalloggiato", "esenzione"}},
        {"alb_prenotazionisoggetti", {"tipoalloggiato", "esenzione"}}};
    for (const auto& [table, columns] : added) {
        for (const QString& column : columns) {
            db.execute(
                QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(table), column));
        }
    }
    db.execute(QStringLiteral("DROP TABLE alloggiati_luoghi"));
    db.execute(QStringLiteral("DROP TABLE alloggiati_documenti"));
    db.execute(QStringLiteral("DROP TABLE alloggiati_invii"));
    db.execute(QStringLiteral("INSERT INTO albergo_clienti (id, nominativo) VALUES (1, 'ROSSI')"));
    // As the program starts.
    schema::createMain(db);
    // Expects upgrade to return 15 on this database.
    EXPECT_EQ(schema::upgrade(db), 15);
    for (const auto& [table, columns] : added) {
        SCOPED_TRACE(table);
        QStringList found;
        for (const QString& column : db.columnNames(QLatin1String(table))) {
            // Names are compared in lower case, so the check does not depend on the case the
            // database reports.
            found << column.toLower();
        }
        for (const QString& column : columns) {
            EXPECT_TRUE(found.contains(column)) << column.toStdString();
        }
    }
    EXPECT_TRUE(db.tableExists(QStringLiteral("alloggiati_luoghi")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("alloggiati_documenti")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("alloggiati_invii")));
    // The fields take their values, and the guest kept its own.
    db.execute(QStringLiteral("UPDATE albergo_clienti SET sesso = ?, comunenascita = ?, "
                              "codtipodocumento = ? WHERE id = 1"),
               {2, QStringLiteral("405058091"), QStringLiteral("PASOR")});
    // The row read back shows the guest keeps its nominativo while the added columns hold the new
    // values.
    const auto guest = db.selectRow(QStringLiteral(
        "SELECT nominativo, sesso, comunenascita, codtipodocumento FROM albergo_clienti"));
    ASSERT_TRUE(guest);
    EXPECT_EQ((QStringList{guest->value(0).toString(), guest->value(1).toString(),
                           guest->value(2).toString(), guest->value(3).toString()}),
              (QStringList{"ROSSI", "2", "405058091", "PASOR"}));
}

} // namespace
} // namespace velmora
