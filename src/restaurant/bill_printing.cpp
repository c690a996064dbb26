/*
 * Decides what each print of a bill carries and runs it: a kitchen ticket of some or all lines,
 * the lines as entered, or the bill grouped by dish. kitchenPrint fingerprints a line, so that
 * ticketLines can tell new and changed lines from those already sent; groupLines merges lines for
 * the grouped layouts. BillPrinting reads the bill once, and prepareFrom writes the copy the
 * report reads. printPrepared prints the copy and only then marks ticket lines as sent. preBill
 * adds the closing question, and the pre-billed mark after a successful print.
 */
#include "restaurant/bill_printing.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/report/print_report.h"
#include "frame/run_context.h"
#include "frame/schema.h"
#include "restaurant/bill_print_store.h"
#include "restaurant/bill_totals.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <memory>

namespace velmora {

namespace billprint {

// Price and total are not in the fingerprint, so a price change alone never sends a line again.
// The code's case and surrounding spaces are ignored too.
QString kitchenPrint(const BillLine& l) {
    // A separator between fields keeps code AB with description C apart from code A with
    // description BC.
    const QChar separator(0x1f);
    const QString text = QStringList{l.codart.trimmed().toUpper(),
                                     l.desart.trimmed(),
                                     QString::number(l.portata),
                                     l.quantita.toPlainString(),
                                     l.flgMezzaporzione ? QStringLiteral("1") : QStringLiteral("0"),
                                     QString::number(l.pesogr),
                                     l.note.trimmed()}
                             .join(separator);
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QList<TicketLine> ticketLines(const QList<KitchenLine>& lines, TicketLines which) {
    // last is the moment of the latest ticket, since markSent stamps every line of a ticket alike.
    QDateTime last;
    for (const KitchenLine& k : lines) {
        if (k.sent.isValid() && (!last.isValid() || k.sent > last)) {
            last = k.sent;
        }
    }
    QList<TicketLine> out;
    for (const KitchenLine& k : lines) {
        const bool sentBefore = k.sent.isValid();
        // Only a line already sent can count as changed; an unsent line is new.
        const bool changed = sentBefore && k.sentPrint != kitchenPrint(k.line);
        switch (which) {
        case TicketLines::New:
            if (!sentBefore || changed) {
                out.append({k.line.id, changed});
            }
            break;
        case TicketLines::Whole:
            out.append({k.line.id, changed});
            break;
        case TicketLines::LastSent:
            // A reprint repeats the old ticket exactly: its lines and the changed flags stored
            // when they went, not recomputed ones.
            if (sentBefore && k.sent == last) {
                out.append({k.line.id, k.sentAsChanged});
            }
            break;
        }
    }
    return out;
}

QList<GroupedLine> groupLines(const QList<BillLine>& lines, const QHash<QString, LineDish>& dishOf,
                              bool categories) {
    struct Group {
        GroupedLine line;
        Decimal linesTotal;
        bool weighed = false;
    };
    // By code, whole portions before half ones.
    QMap<QPair<QString, bool>, Group> groups;
    for (const BillLine& l : lines) {
        const QString code = l.codart.trimmed().toUpper();
        auto it = groups.find({code, l.flgMezzaporzione});
        if (it == groups.end()) {
            Group g;
            g.line.codart = l.flgMezzaporzione ? code + QStringLiteral("|Mz") : code;
            g.line.prezzoun = l.prezzoun;
            g.line.desart = l.desart;
            g.line.half = l.flgMezzaporzione;
            it = groups.insert({code, l.flgMezzaporzione}, g);
        }
        Group& g = it.value();
        g.line.quantita += l.quantita;
        // Taking the highest price and description makes the result independent of line order.
        // Lines of ACQUA at 2.00 qty 1 and at 2.50 qty 2 give quantity 3 at 2.50.
        g.line.prezzoun = std::max(g.line.prezzoun, l.prezzoun);
        g.line.desart = std::max(g.line.desart, l.desart);
        g.linesTotal += l.totale;
        g.weighed = g.weighed || l.pesogr > 0;
    }
    QList<GroupedLine> out;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        Group& g = it.value();
        // A code absent from dishOf gives an empty LineDish, with no unit and no category.
        const LineDish dish = dishOf.value(it.key().first);
        // What was weighed is priced by its weight, never by quantity.
        g.line.totale = g.weighed ? g.linesTotal
                                  : bills::lineTotal(g.line.prezzoun, g.line.quantita,
                                                     bills::isLumpSum(dish.unit), 0);
        if (categories) {
            g.line.macrocateg = dish.category;
        }
        out.append(g.line);
    }
    return out;
}

} // namespace billprint

namespace {

const QString kWarning = QStringLiteral("Attenzione!");

// The ticket's subtitle: what it carries.
QString ticketKind(billprint::TicketLines which) {
    // Whole has no subtitle. The empty string tells prepareFrom not to set tipo_comanda.
    switch (which) {
    case billprint::TicketLines::New:
        return QStringLiteral("RIGHE NUOVE");
    case billprint::TicketLines::LastSent:
        return QStringLiteral("RISTAMPA");
    case billprint::TicketLines::Whole:
        break;
    }
    return {};
}

} // namespace

QString BillPrinting::layoutOf(Option option) {
    switch (option) {
    case Option::Ticket:
        return QStringLiteral("risto_comanda.rpt");
    case Option::List:
        return QStringLiteral("risto_preconto.rpt");
    case Option::Bill:
        return QStringLiteral("risto_contoragg.rpt");
    case Option::GroupedBill:
        return QStringLiteral("risto_contoragg2.rpt");
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

QString BillPrinting::captionOf(Option option) {
    switch (option) {
    case Option::Ticket:
        return QStringLiteral("Comanda");
    case Option::List:
        return QStringLiteral("Elenco");
    case Option::Bill:
        return QStringLiteral("Conto");
    case Option::GroupedBill:
        return QStringLiteral("Conto Raggr");
    }
    return {};
}

BillPrinting::BillPrinting(RunContext& run) : run_(run) {}

std::optional<BillPrinting::Prepared> BillPrinting::prepare(int billId, Option chosen,
                                                            billprint::TicketLines which) {
    return prepareFrom(billprint::readBill(*run_.db, billId), billId, chosen, which);
}

std::optional<BillPrinting::Prepared> BillPrinting::prepareFrom(const billprint::BillRows& bill,
                                                                int billId, Option chosen,
                                                                billprint::TicketLines which) {
    // The operator is told, and nothing is written to the temporary database.
    if (bill.header.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Conto ") + QString::number(billId) +
                               QStringLiteral(" inesistente "),
                           kWarning);
        return std::nullopt;
    }
    billprint::PrintCopy copy;
    copy.billId = billId;
    copy.headerColumns = bill.headerColumns;
    copy.header = bill.header;
    copy.lineColumns = bill.lineColumns;
    Prepared prepared;
    prepared.request = layoutRequest(run_, layoutOf(chosen));

    const QList<billprint::KitchenLine> lines = bill.kitchenLines();
    if (chosen == Option::Ticket) {
        prepared.sent = billprint::ticketLines(lines, which);
        // A reprint is not marked again. New moments would change which ticket counts as last and
        // overwrite the flags it repeats.
        prepared.marksLines = which != billprint::TicketLines::LastSent;
        const QString kind = ticketKind(which);
        if (!kind.isEmpty()) {
            prepared.request.values.insert(QStringLiteral("tipo_comanda"), kind);
        }
        // The copy holds the ticket's lines, each marked when it goes again as changed.
        QHash<int, bool> changed;
        for (const billprint::TicketLine& t : prepared.sent) {
            changed.insert(t.id, t.changed);
        }
        // What the kitchen is told of each line, to know later whether it changed.
        for (const billprint::KitchenLine& k : lines) {
            if (changed.contains(k.line.id)) {
                // Prints are computed from the same read as the copied lines, so what is marked
                // later is what this ticket shows.
                prepared.prints.insert(k.line.id, billprint::kitchenPrint(k.line));
            }
        }
        const qsizetype id = bill.lineColumn(QStringLiteral("id"));
        const qsizetype mark = bill.lineColumn(QStringLiteral("VariataComanda"));
        for (const QVariantList& row : bill.lines) {
            const auto it = changed.constFind(row[id].toInt());
            if (it != changed.cend()) {
                QVariantList copied = row;
                // Only the copy's VariataComanda is overwritten, with this ticket's flag, so the
                // layout can show changed lines.
                copied[mark] = *it;
                copy.lines.append(copied);
            }
        }
    } else if (chosen == Option::List) {
        // The list layout reads the lines as stored, with every column and no grouping.
        copy.lines = bill.lines;
    } else {
        QList<BillLine> plain;
        for (const billprint::KitchenLine& k : lines) {
            plain.append(k.line);
        }
        const bool withCategories = chosen == Option::GroupedBill;
        // Grouped options copy no individual lines. Category descriptions are read only for the
        // layout with category subtotals.
        copy.grouped = billprint::groupLines(plain, bill.dishes, withCategories);
        if (withCategories) {
            copy.categories = billprint::categories(*run_.db);
        }
    }

    try {
        const auto temp = schema::openTemp(run_.TempDatabasePath);
        billprint::writeCopy(*temp, copy);
    } catch (const DbError& error) {
        run_.dialogs->tell(QStringLiteral("Impossibile preparare la stampa: l'archivio "
                                          "temporaneo ") +
                               Database::displayLocation(run_.TempDatabasePath) +
                               QStringLiteral(" non può essere scritto.\n") + error.description(),
                           kWarning, MessageIcon::Warning);
        return std::nullopt;
    }
    return prepared;
}

bool BillPrinting::printPrepared(const Prepared& prepared, int billId) {
    // Printed first; the lines are marked only once the kitchen has its ticket.
    const QDateTime when = QDateTime::currentDateTime();
    const ReportOutcome outcome = printReport(run_, prepared.request);
    if (!outcome.done) {
        return false;
    }
    // A ticket only looked at in the preview never reached the kitchen.
    if (prepared.marksLines && !prepared.sent.isEmpty() && outcome.delivered) {
        billprint::markSent(*run_.db, billId, prepared.sent, prepared.prints, when);
    }
    return true;
}

bool BillPrinting::print(int billId) {
    if (billId < 1) {
        return false;
    }
    const billprint::BillRows bill = billprint::readBill(*run_.db, billId);
    billprint::TicketLines which = billprint::TicketLines::Whole;
    // Outside this case the ticket carries every line. A missing bill is reported later by
    // prepareFrom.
    if (option == Option::Ticket && newLinesOnly && !bill.header.isEmpty()) {
        which = billprint::TicketLines::New;
        const QList<billprint::KitchenLine> lines = bill.kitchenLines();
        if (billprint::ticketLines(lines, which).isEmpty()) {
            // With no new lines the operator may reprint the last ticket, but only if one was ever
            // sent. The question defaults to no.
            if (billprint::ticketLines(lines, billprint::TicketLines::LastSent).isEmpty()) {
                run_.dialogs->tell(QStringLiteral("Nessuna riga da inviare in cucina"), kWarning);
                return false;
            }
            if (!run_.dialogs->ask(QStringLiteral("Nessuna riga nuova da inviare in cucina. "
                                                  "Ristampare l'ultima comanda ?"),
                                   QStringLiteral("Attenzione"), false)) {
                return false;
            }
            which = billprint::TicketLines::LastSent;
        }
    }
    // The bill read here is reused, so the lines checked and the lines printed come from one read.
    const auto prepared = prepareFrom(bill, billId, option, which);
    return prepared && printPrepared(*prepared, billId);
}

std::optional<QString> BillPrinting::preBill(int billId) {
    if (billId < 1) {
        return std::nullopt;
    }
    const billprint::BillRows bill = billprint::readBill(*run_.db, billId);
    // An empty bill, or a deleted one, returns nothing without telling the operator.
    if (bill.lines.isEmpty()) {
        return std::nullopt;
    }
    const QString document = bills::documentFor(*run_.db, billId);
    if (!document.isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Per questo conto è stato già emesso il documento ") +
                               document,
                           kWarning);
        // A document already issued becomes the bill's reference and is returned as its new state,
        // with no print.
        bills::setReference(*run_.db, billId, document);
        return document;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio chiudere questo conto ?"),
                           QStringLiteral("Attenzione"), false)) {
        return std::nullopt;
    }
    // The option chosen, whole: a ticket chosen prints every line.
    const auto prepared = prepareFrom(bill, billId, option, billprint::TicketLines::Whole);
    if (!prepared || !printPrepared(*prepared, billId)) {
        return std::nullopt;
    }
    // The mark checks the state under lock after the print. False means another workstation closed
    // the bill meanwhile; the print already made stays.
    if (!billprint::markPreBilled(*run_.db, billId)) {
        run_.dialogs->tell(QStringLiteral("Il conto è stato chiuso da un'altra postazione: "
                                          "non è stato segnato come pre-conto."),
                           kWarning);
        return std::nullopt;
    }
    return billstate::toStored(BillState::PreBilled);
}

} // namespace velmora
