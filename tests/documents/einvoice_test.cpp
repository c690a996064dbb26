#include "documents/document_search_store.h"
#include "documents/einvoice/einvoice.h"
#include "documents/einvoice_fixture.h"
#include "frame/sql_dialect.h"
#include "shared_windows/document_editor_request.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <thread>

namespace velmora {
namespace {

// What a written file says, read back from its XML.
struct ReadBack {
    QString documentType;
    Decimal total;
    int gathered = 0;
    // Per rate and Natura ("10.00", "0.00N1"): the lines' totals, the summary's
    // rounding, taxable amount and tax.
    QMap<QString, Decimal> lines, rounding, taxable, tax;
    int lineCount = 0;
};

ReadBack readBack(const QByteArray& xml) {
    ReadBack r;
    QXmlStreamReader x(xml);
    QHash<QString, QString> item; // the texts of the line or summary being read
    QString current;
    const auto amount = [&item](const char* name) {
        return Decimal::parse(item.value(QLatin1String(name))).value_or(Decimal());
    };
    while (!x.atEnd()) {
        x.readNext();
        const QString name = x.name().toString();
        if (x.isStartElement()) {
            current = name;
            if (name == QLatin1String("DettaglioLinee") || name == QLatin1String("DatiRiepilogo")) {
                item.clear();
            } else if (name == QLatin1String("NumeroDDT")) {
                ++r.gathered;
            }
        } else if (x.isCharacters() && !x.isWhitespace()) {
            item.insert(current, x.text().toString());
            if (current == QLatin1String("TipoDocumento")) {
                r.documentType = x.text().toString();
            } else if (current == QLatin1String("ImportoTotaleDocumento")) {
                r.total = *Decimal::parse(x.text().toString());
            }
        } else if (x.isEndElement()) {
            const QString key =
                item.value(QStringLiteral("AliquotaIVA")) + item.value(QStringLiteral("Natura"));
            if (name == QLatin1String("DettaglioLinee")) {
                r.lines[key] += amount("PrezzoTotale");
                ++r.lineCount;
            } else if (name == QLatin1String("DatiRiepilogo")) {
                r.rounding[key] += amount("Arrotondamento");
                r.taxable[key] += amount("ImponibileImporto");
                r.tax[key] += amount("Imposta");
            }
        }
    }
    return r;
}

class EInvoice : public ::testing::Test, public test::EInvoiceData {};

// Invoices made from a bill, a stay with its tourist tax and three service
// notes validate against the official schema; per rate the lines and their
// rounding make the summary to the cent, the summaries are the posted
// breakdown, and the file's total is the document's.
TEST_F(EInvoice, PostedInvoicesValidateAndAddUpToTheCent) {
    const struct {
        const char* name;
        std::function<QString(EInvoice&)> make;
        const char* documentType;
        int gathered;
        bool outsideVat;
    } cases[] = {
        {"a bill with covers and a discount", [](EInvoice& t) { return t.dinnerInvoice(); }, "TD01",
         0, false},
        {"a stay with the tourist tax",
         [](EInvoice& t) { return t.stay(QStringLiteral("F2"), "01/12/2026", "03/12/2026"); },
         "TD01", 0, true},
        {"a deferred invoice of three service notes",
         [](EInvoice& t) { return t.deferredInvoice(); }, "TD24", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reference = c.make(*this);
        const auto outcome = write(reference);
        ASSERT_EQ(outcome.error, QString());
        QFile file(outcome.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        EXPECT_FALSE(test::officialSchema().firstError(xml).has_value());
        const ReadBack r = readBack(xml);
        EXPECT_EQ(r.documentType, QLatin1String(c.documentType));
        EXPECT_EQ(r.gathered, c.gathered);
        EXPECT_EQ(
            r.total,
            Decimal::fromVariant(
                data.db()
                    .selectRow(QStringLiteral("SELECT totaledoc FROM tabfat01 WHERE rifdoc = ?"),
                               {reference})
                    ->value(0)));
        Decimal summed;
        for (auto it = r.taxable.cbegin(); it != r.taxable.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(r.lines.value(it.key()) + r.rounding.value(it.key()), it.value());
            // A cent at most per line is lost extracting the VAT line by line.
            const Decimal rounding = r.rounding.value(it.key());
            EXPECT_LE((rounding < Decimal() ? -rounding : rounding).units(),
                      Decimal::kOne / 100 * r.lineCount);
            summed += it.value() + r.tax.value(it.key());
        }
        EXPECT_EQ(summed, r.total);
        QMap<QString, Decimal> withVat = r.taxable;
        EXPECT_EQ(withVat.remove(QStringLiteral("0.00N1")) > 0, c.outsideVat);
        EXPECT_EQ(withVat, postedSlots(reference));
    }
}

// Whatever keeps the invoice from being right is named and nothing is written:
// the customer's missing data, a document that is no invoice, a payment without
// its code, the business's data, and the schema's own check (the field named).
TEST_F(EInvoice, RefusalsNameTheFieldAndWriteNothing) {
    const QString invoice = dinnerInvoice();
    const struct {
        const char* name;
        std::function<QString(EInvoice&)> spoil; // the reference to write
        const char* error;
    } cases[] = {
        {"no delivery code nor PEC",
         [&invoice](EInvoice& t) {
             t.data.db().execute(QStringLiteral("UPDATE piacon SET codicedestinatario = ''"));
             return invoice;
         },
         "Il cliente non ha né il codice destinatario né l'indirizzo PEC"},
        {"no VAT number nor tax code",
         [&invoice](EInvoice& t) {
             t.data.db().execute(QStringLiteral("UPDATE tabfat01 SET partitaiva = '', codfisc = "
                                                "'' WHERE rifdoc = ?"),
                                 {invoice});
             return invoice;
         },
         "Il cliente non ha né partita IVA né codice fiscale"},
        {"a postcode the schema refuses",
         [&invoice](EInvoice& t) {
             t.data.db().execute(QStringLiteral("UPDATE tabfat01 SET cap = '381' WHERE rifdoc = ?"),
                                 {invoice});
             return invoice;
         },
         "Fattura elettronica non valida, campo CAP del cliente (CAP): "},
        {"a payment without its electronic-invoice code",
         [&invoice](EInvoice& t) {
             t.data.db().execute(QStringLiteral("UPDATE pagamenti SET fatturapamodalita = ''"));
             return invoice;
         },
         "Il pagamento del documento F1 1 non ha la modalità della fattura elettronica (Tipi di "
         "pagamento, \"Modalità:\")"},
        {"the business's VAT number",
         [&invoice](EInvoice& t) {
             t.data.setting(QStringLiteral("FATTPA_PARTITAIVA"), QStringLiteral("0123456789"));
             return invoice;
         },
         "Dati Fattura Elettronica della ditta: la partita IVA deve avere 11 cifre"},
        {"a receipt",
         [](EInvoice& t) {
             const int id = t.data.bill();
             t.data.line(id, "CARB", "1", "9.50");
             auto screen = t.data.editor(DocumentEditorRequest{
                 .mode = QStringLiteral("N"), .id = id, .type = QStringLiteral("R1")});
             EXPECT_TRUE(screen->save());
             return screen->reference();
         },
         "Il documento R1 1 non è una fattura: la fattura elettronica si emette solo per le "
         "fatture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction undo(data.db()); // each case spoils one thing
        const auto outcome = write(c.spoil(*this));
        EXPECT_TRUE(outcome.error.startsWith(QString::fromUtf8(c.error)))
            << outcome.error.toStdString();
        EXPECT_EQ(outcome.path, QString());
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM fatturapa_file")),
                  QStringLiteral("0"));
    }
    // A refused file took no progressive: the first file written is number 1.
    EXPECT_TRUE(write(invoice).path.endsWith(QStringLiteral("IT01234567890_00001.xml")));
}

// Writing a document's file again keeps its progressive and name; the next
// invoice takes the next progressive; deleting the document forgets its file.
TEST_F(EInvoice, WrittenAgainKeepsItsNameAndTheNextTakesTheNext) {
    const QString first = dinnerInvoice();
    const QString second = dinnerInvoice("0");
    const auto a = write(first);
    const auto again = write(first);
    const auto b = write(second);
    EXPECT_EQ(a.error + again.error + b.error, QString());
    EXPECT_FALSE(a.again);
    EXPECT_TRUE(again.again);
    EXPECT_EQ(again.path, a.path);
    EXPECT_EQ(a.progressive, QStringLiteral("00001"));
    EXPECT_EQ(b.progressive, QStringLiteral("00002"));
    EXPECT_EQ(einvoice::writtenFile(data.db(), first)->hash,
              QString::fromLatin1(QCryptographicHash::hash(
                                      [&] {
                                          QFile f(a.path);
                                          f.open(QIODevice::ReadOnly);
                                          return f.readAll();
                                      }(),
                                      QCryptographicHash::Sha256)
                                      .toHex()));
    EXPECT_EQ(
        document_search::deleteDocument(data.db(), first.left(4), QStringLiteral("F1"), 1, {}),
        document_search::Deletion::Deleted);
    EXPECT_EQ(einvoice::writtenReferences(data.db(), {first, second}), QSet<QString>{second});
}

// Two workstations writing the same invoice's file at once: the second waits
// for the first and writes the same file under the same progressive.
TEST_F(EInvoice, TwoWorkstationsWritingOneInvoiceShareItsProgressive) {
    if (!test::TestDatabase::onPostgres()) {
        data.db().useWriteAheadLog();
    }
    const QString reference = dinnerInvoice();
    Transaction holding(data.db()); // the first writing, not committed yet
    const auto first = write(reference);
    ASSERT_EQ(first.error, QString());
    einvoice::WriteOutcome second;
    // A connection belongs to its thread: the second workstation lives in its own.
    std::thread waiting([&] {
        test::OtherWorkstation other(data);
        second = einvoice::writeFile(other.db(), other.dialogs, test::officialSchema(), reference,
                                     folder.path());
    });
    test::waitUntilHeldUp(data.tdb.location());
    holding.commit();
    waiting.join();
    EXPECT_EQ(second.error, QString());
    EXPECT_TRUE(second.again);
    EXPECT_EQ(second.progressive, first.progressive);
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM fatturapa_file")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT ultimo FROM fatturapa_numeratore")),
              QStringLiteral("1"));
}

} // namespace
} // namespace velmora
