/*
 * Turns a posted document into an electronic invoice file and writes it. writeFile checks the
 * schema and the business's data, locks the transmitter's progressives inside a transaction, loads
 * the posted document and composes it with compose, reuses the earlier progressive or takes a new
 * one, builds the XML through fatturapa::write, validates it, saves it atomically and records it
 * before committing. compose splits the VAT-inclusive lines into net lines and gathers the
 * breakdown's slots into summaries per rate and Natura. schemaErrorText turns a validation error
 * into a message naming the field and its section.
 */
#include "documents/einvoice/einvoice.h"

#include "frame/database.h"
#include "frame/document_types_store.h"
#include "frame/paths.h"
#include "frame/report/print_report.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <map>
#include <memory>
#include <mutex>

namespace velmora::einvoice {

// One validator per path, built on the first request and kept for the rest of the run; the mutex
// guards the map, and each validator lives in its own unique_ptr, so returned references stay
// valid. A validator whose load failed is kept too and is not retried; writeFile checks its
// loadError.
const SchemaValidator& schemaAt(const QString& path) {
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<SchemaValidator>> loaded;
    const std::lock_guard lock(guard);
    auto& slot = loaded[path];
    if (!slot) {
        slot = std::make_unique<SchemaValidator>(path);
    }
    return *slot;
}

QString installedSchema() {
    return layouts::find(layouts::folders(layouts::reportDirSetting(), QString(),
                                          QCoreApplication::applicationDirPath()),
                         kSchemaFile);
}

// Type "F1" and number 12 give "12/F1".
QString invoiceNumber(const QString& type, int number) {
    return QString::number(number) + QLatin1Char('/') + type;
}

// 37 gives "00037"; the width is a minimum, so numbers above 99999 keep all their digits.
QString progressiveText(int progressive) {
    return QStringLiteral("%1").arg(progressive, 5, 10, QLatin1Char('0'));
}

QString defaultFolder() {
    return paths::join(paths::sharedDir(), QStringLiteral("fatture_elettroniche"));
}

QString folderOf(Database& db, Dialogs& dialogs) {
    const QString chosen = fiscalSettings(db, dialogs).folder;
    // A folder named by the setting goes through paths::map; an empty setting falls back to
    // defaultFolder.
    return chosen.isEmpty() ? defaultFolder() : paths::map(chosen);
}

QString senderRefusal(const fatturapa::Sender& s) {
    static const QRegularExpression vat(QStringLiteral("^\\d{11}$"));
    static const QRegularExpression postcode(QStringLiteral("^\\d{5}$"));
    const QString prefix = QStringLiteral("Dati Fattura Elettronica della ditta: ");
    // The checks run in order and only the first failure is returned; the VAT number must be
    // exactly 11 digits, with no country prefix or spaces.
    if (!vat.match(s.vatNumber).hasMatch()) {
        return prefix + QStringLiteral("la partita IVA deve avere 11 cifre");
    }
    if (s.name.trimmed().isEmpty()) {
        return prefix + QStringLiteral("manca la denominazione");
    }
    if (s.address.street.trimmed().isEmpty()) {
        return prefix + QStringLiteral("manca l'indirizzo");
    }
    if (!postcode.match(s.address.postcode).hasMatch()) {
        return prefix + QStringLiteral("il CAP deve avere 5 cifre");
    }
    if (s.address.town.trimmed().isEmpty()) {
        return prefix + QStringLiteral("manca il comune");
    }
    return {};
}

namespace {

using documents::WorkLine;

// A line of `net` over `quantity`: a unit price that gives the total back,
// the quantity never negative (the schema wants none).
fatturapa::Line line(const QString& description, Decimal quantity, Decimal net, Decimal rate,
                     const QString& natura) {
    fatturapa::Line l;
    l.description = description.trimmed().isEmpty() ? QStringLiteral(".") : description.trimmed();
    // A lump sum without a quantity is one of it.
    const Decimal given = quantity.isZero() && !net.isZero() ? Decimal(1) : quantity;
    l.quantity = given < Decimal() ? -given : given;
    const Decimal signedNet = given < Decimal() ? -net : net;
    l.unitPrice = l.quantity.isZero() ? signedNet : signedNet.dividedBy(l.quantity);
    l.total = net;
    l.rate = rate;
    // Natura goes only on rate-zero lines; a taxed line never carries one.
    l.natura = rate.isZero() ? natura : QString();
    return l;
}

// A summary being built: `summary` sums the slots' taxable and VAT, `lines` sums the net totals of
// the lines placed under it, and the difference becomes the summary's rounding.
struct Group {
    fatturapa::Summary summary;
    Decimal lines;
};

// The summary a rate and Natura go into, made on first use: its index.
qsizetype groupFor(QList<Group>& groups, Decimal rate, const QString& natura) {
    // A linear search: two VAT codes with the same rate and Natura, such as two 10% codes, share
    // one summary.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups[i].summary.rate == rate && groups[i].summary.natura == natura) {
            return i;
        }
    }
    Group g;
    g.summary.rate = rate;
    g.summary.natura = natura;
    groups.append(g);
    return groups.size() - 1;
}

} // namespace

// Once a refusal is set, later checks keep it, so the first reason is reported, yet the invoice is
// still composed in full; only a document that is not an invoice returns at once, with an empty
// invoice.
Composed compose(const PostedDocument& d) {
    Composed out;
    out.customer = d.customer;
    fatturapa::Invoice& inv = out.invoice;
    const QString ref = d.type + QLatin1Char(' ') + QString::number(d.number);
    if (documents::kindOf(d.type) != DocumentKind::Invoice) {
        out.refusal = QStringLiteral("Il documento ") + ref +
                      QStringLiteral(" non è una fattura: la fattura elettronica si emette solo "
                                     "per le fatture");
        return out;
    }
    out.refusal = fatturapa::customerRefusal(d.customer);
    // Type "FD" becomes document type TD24; every other invoice type becomes TD01.
    inv.documentType =
        d.type == QLatin1String("FD") ? QStringLiteral("TD24") : QStringLiteral("TD01");
    inv.date = d.date;
    inv.number = invoiceNumber(d.type, d.number);
    inv.total = d.total;
    inv.paymentAmount = d.total;
    inv.paymentMethod = d.paymentMethod;
    inv.gathered = d.gathered;
    if (out.refusal.isEmpty() && d.paymentMethod.isEmpty()) {
        out.refusal = QStringLiteral("Il pagamento del documento ") + ref +
                      QStringLiteral(" non ha la modalità della fattura elettronica (Tipi di "
                                     "pagamento, \"Modalità:\")");
    }
    // Each VAT slot with its Natura when its rate is 0.
    QList<Group> groups;
    QList<qsizetype> groupOfSlot;
    for (const PostedSlot& slot : d.breakdown) {
        // The Natura comes from `rates` only for slots at rate zero; a taxed slot groups under an
        // empty Natura.
        const QString natura = slot.rate.isZero() ? d.rates.value(slot.code).natura : QString();
        if (slot.rate.isZero() && natura.isEmpty() && out.refusal.isEmpty()) {
            out.refusal = QStringLiteral("Il codice IVA ") + slot.code +
                          QStringLiteral(" ha aliquota 0 ma non ha la Natura");
        }
        // groupOfSlot has one entry per breakdown slot, in slot order, so a line's slot index
        // leads to its summary; the covers and discount below use entry 0.
        const qsizetype at = groupFor(groups, slot.rate, natura);
        groups[at].summary.taxable += slot.taxable;
        groups[at].summary.tax += slot.vat;
        groupOfSlot.append(at);
    }
    const auto slotOf = [&d](const QString& code) {
        for (qsizetype i = 0; i < d.breakdown.size(); ++i) {
            if (d.breakdown[i].code == code) {
                return i;
            }
        }
        return qsizetype(-1);
    };
    for (const WorkLine& w : d.lines) {
        const documents::VatRate rate = d.rates.value(w.codiva.trimmed());
        if (rate.outsideVat()) {
            // Lines excluded from VAT are in no slot: they go into a rate-zero summary under the
            // first two characters of their Natura ("N1" of "N1..."), with their whole amount as
            // taxable, so no VAT is extracted and their rounding stays zero.
            Group& g = groups[groupFor(groups, Decimal(), rate.natura.left(2))];
            g.summary.taxable += w.totale;
            g.lines += w.totale;
            inv.lines.append(line(w.desart, w.quantita, w.totale, Decimal(), g.summary.natura));
            continue;
        }
        // The first slot with the line's trimmed code, or -1 when the breakdown has none.
        const qsizetype slot = slotOf(w.codiva.trimmed());
        if (slot < 0) {
            // A heading (a service note's title, a reference) carries no amount:
            // it goes with the first slot.
            if (!w.totale.isZero() && out.refusal.isEmpty()) {
                out.refusal = QStringLiteral("La riga \"") + w.desart.trimmed() +
                              QStringLiteral("\" ha un codice IVA che non è nel riepilogo IVA "
                                             "del documento");
            }
            // With no slots at all, the line gets a default summary's rate and Natura.
            const fatturapa::Summary first =
                groups.isEmpty() ? fatturapa::Summary{} : groups[0].summary;
            inv.lines.append(line(w.desart, w.quantita, w.totale, first.rate, first.natura));
            continue;
        }
        Group& g = groups[groupOfSlot[slot]];
        // Each line's VAT is extracted on its own amount at its slot's rate: 12,20 at 22 gives
        // 2,20 of VAT and 10,00 net.
        const Decimal net = w.totale - documents::includedVat(w.totale, d.breakdown[slot].rate);
        g.lines += net;
        inv.lines.append(line(w.desart, w.quantita, net, g.summary.rate, g.summary.natura));
    }
    // The covers and the discount are in the first slot's amount.
    if (!d.breakdown.isEmpty()) {
        Group& g = groups[groupOfSlot[0]];
        const Decimal rate = d.breakdown[0].rate;
        if (!d.covers.isZero()) {
            const Decimal net = d.covers - documents::includedVat(d.covers, rate);
            g.lines += net;
            // The covers line uses `colli` as its quantity when positive, else 1, and its unit
            // price is the net over that quantity.
            inv.lines.append(line(QStringLiteral("Coperti"), Decimal(d.colli > 0 ? d.colli : 1),
                                  net, rate, g.summary.natura));
        }
        if (!d.discount.isZero()) {
            // The discount's net is negated, so it lowers the first summary's lines like the
            // reduction it is.
            const Decimal net = -(d.discount - documents::includedVat(d.discount, rate));
            g.lines += net;
            inv.lines.append(
                line(QStringLiteral("Sconto"), Decimal(1), net, rate, g.summary.natura));
        }
    }
    for (Group& g : groups) {
        // The slot's taxable was extracted from the summed gross, the lines one by one: three
        // lines of 1,01 at 10% are 0,92 net each, 2,76 together, while the slot's 3,03 gives VAT
        // 0,28 and taxable 2,75, so the rounding is −0,01.
        g.summary.rounding = g.summary.taxable - g.lines;
        inv.summaries.append(g.summary);
    }
    inv.stamp = fatturapa::stampDue(inv.summaries);
    return out;
}

QString schemaErrorText(const QByteArray& xml, const SchemaValidator::Error& error) {
    static const QHash<QString, QString> fields{
        {QStringLiteral("IdCodice"), QStringLiteral("partita IVA")},
        {QStringLiteral("IdPaese"), QStringLiteral("paese della partita IVA")},
        {QStringLiteral("CodiceFiscale"), QStringLiteral("codice fiscale")},
        {QStringLiteral("Denominazione"), QStringLiteral("ragione sociale")},
        {QStringLiteral("Nome"), QStringLiteral("nome")},
        {QStringLiteral("Cognome"), QStringLiteral("cognome")},
        {QStringLiteral("RegimeFiscale"), QStringLiteral("regime fiscale")},
        {QStringLiteral("Indirizzo"), QStringLiteral("indirizzo")},
        {QStringLiteral("CAP"), QStringLiteral("CAP")},
        {QStringLiteral("Comune"), QStringLiteral("comune")},
        {QStringLiteral("Provincia"), QStringLiteral("provincia")},
        {QStringLiteral("Nazione"), QStringLiteral("nazione")},
        {QStringLiteral("CodiceDestinatario"), QStringLiteral("codice destinatario")},
        {QStringLiteral("PECDestinatario"), QStringLiteral("indirizzo PEC")},
        {QStringLiteral("ProgressivoInvio"), QStringLiteral("progressivo del file")},
        {QStringLiteral("Numero"), QStringLiteral("numero")},
        {QStringLiteral("Descrizione"), QStringLiteral("descrizione")},
        {QStringLiteral("ModalitaPagamento"), QStringLiteral("modalità di pagamento")},
    };
    // Whose field it is: the last part opened before the error's line.
    static const QList<QPair<QString, QString>> parts{
        {QStringLiteral("<IdTrasmittente>"), QStringLiteral("del trasmittente")},
        {QStringLiteral("<CedentePrestatore>"), QStringLiteral("della ditta")},
        {QStringLiteral("<CessionarioCommittente>"), QStringLiteral("del cliente")},
        {QStringLiteral("<DatiGeneraliDocumento>"), QStringLiteral("del documento")},
        {QStringLiteral("<DettaglioLinee>"), QStringLiteral("di una riga")},
        {QStringLiteral("<DatiPagamento>"), QStringLiteral("del pagamento")},
    };
    qsizetype end = 0;
    for (int line = 1; line < error.line && end >= 0; ++line) {
        end = xml.indexOf('\n', end) + 1;
        if (end == 0) {
            end = xml.size();
            break;
        }
    }
    const QByteArray before = xml.left(end);
    QString owner;
    qsizetype at = -1;
    // The tag found latest before the error wins, so the section most recently opened names the
    // owner; closing tags begin with "</" and do not match.
    for (const auto& [tag, who] : parts) {
        const qsizetype found = before.lastIndexOf(tag.toLatin1());
        if (found > at) {
            at = found;
            owner = who;
        }
    }
    // An element without an entry in `fields` is shown by its own name.
    const QString field = fields.value(error.element, error.element);
    return QStringLiteral("Fattura elettronica non valida, campo ") + field +
           (owner.isEmpty() ? QString() : QLatin1Char(' ') + owner) + QStringLiteral(" (") +
           error.element + QStringLiteral("): ") + error.message;
}

WriteOutcome writeFile(Database& db, Dialogs& dialogs, const SchemaValidator& schema,
                       const QString& reference, const QString& folder) {
    WriteOutcome outcome;
    if (!schema.loadError().isEmpty()) {
        outcome.error = QStringLiteral("Schema della fattura elettronica non disponibile: ") +
                        schema.loadError();
        return outcome;
    }
    const FiscalSettings fiscal = fiscalSettings(db, dialogs);
    outcome.error = senderRefusal(fiscal.sender);
    if (!outcome.error.isEmpty()) {
        return outcome;
    }
    const QString dir = folder.isEmpty() ? folderOf(db, dialogs) : folder;
    // A relative folder is refused, and mkpath creates the whole path when it is missing.
    if (!QDir::isAbsolutePath(dir) || !QDir().mkpath(dir)) {
        outcome.error =
            QStringLiteral("Impossibile creare la cartella ") + QDir::toNativeSeparators(dir);
        return outcome;
    }
    // Without a transmitter ID the business's VAT number identifies the transmitter, and its
    // progressives are locked.
    const QString transmitter = fiscal.sender.transmitterId.isEmpty() ? fiscal.sender.vatNumber
                                                                      : fiscal.sender.transmitterId;
    Transaction tx(db);
    // Another workstation writing a file meanwhile: this one waits, and then
    // finds this document's file if that was the one.
    lockProgressives(db, transmitter);
    const auto posted = postedDocument(db, dialogs, reference);
    if (!posted) {
        outcome.error = QStringLiteral("Documento non trovato: ") + reference;
        return outcome;
    }
    Composed composed = compose(*posted);
    if (!composed.refusal.isEmpty()) {
        outcome.error = composed.refusal;
        return outcome;
    }
    const auto earlier = writtenFile(db, reference);
    outcome.again = earlier.has_value();
    // A document written before keeps its progressive and file name, so the new file replaces the
    // old one; only a first writing takes the transmitter's next progressive.
    composed.invoice.progressive =
        earlier ? earlier->progressive : progressiveText(takeProgressive(db, transmitter));
    const QString name =
        earlier ? earlier->fileName : fatturapa::fileName(fiscal.sender, composed.invoice);
    const QByteArray xml = fatturapa::write(fiscal.sender, composed.customer, composed.invoice);
    // Validation comes before any file is touched, so an invalid invoice leaves the folder
    // unchanged.
    if (const auto error = schema.firstError(xml)) {
        outcome.error = schemaErrorText(xml, *error);
        return outcome;
    }
    const QString path = QDir(dir).filePath(name);
    // QSaveFile writes to a temporary file and replaces the target only on commit; if it is
    // destroyed without commit, the temporary file is discarded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        outcome.error = QStringLiteral("Impossibile scrivere il file ") +
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return outcome;
    }
    // The record is made before the file is committed, so a failing record leaves the target
    // untouched.
    recordFile(db, {reference, composed.invoice.progressive, name, QDateTime::currentDateTime(),
                    QString::fromLatin1(
                        QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex())});
    if (!file.commit()) {
        outcome.error = QStringLiteral("Impossibile scrivere il file ") +
                        QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return outcome;
    }
    try {
        tx.commit();
    } catch (...) {
        // When the database commit fails, a file written for the first time is removed, so no file
        // stays without its record; a rewritten file is left, since its name and progressive were
        // already recorded.
        if (!outcome.again) {
            QFile::remove(path);
        }
        throw;
    }
    outcome.path = path;
    outcome.progressive = composed.invoice.progressive;
    return outcome;
}

} // namespace velmora::einvoice
