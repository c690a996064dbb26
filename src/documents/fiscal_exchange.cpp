/*
 * Turns a stored receipt into the line records of the register driver's exchange file, and reads
 * the driver's answer back. build first checks the settings and the payment key. It then converts
 * each sold line, plus any cover charge, into sale records while summing their cents. The receipt
 * is refused unless that sum, less the discount, equals the document total. fileBytes encodes the
 * records for the driver, and readResponse classifies its answer as accepted, refused or unclear.
 */
#include "documents/fiscal_exchange.h"

#include "frame/input_rules.h"

#include <QStringEncoder>
#include <algorithm>

namespace velmora::fiscal {

namespace {

constexpr int kDescriptionWidth = 30;

// Zero-pads the value to at least `digits` characters. For example, cents(5, 3) gives "005" and
// cents(1234, 3) gives "1234".
QString cents(qint64 value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// Multiplying by 100 reverses the units()/100 step that turns amounts into cents, so the total
// shown matches the one compared.
QString money(qint64 cents) {
    return input::formatAmount(Decimal::fromUnits(cents * 100));
}

// This names the line for messages, for example "La riga 3 (Pizza)".
QString lineName(const SaleLine& line) {
    return QStringLiteral("La riga ") + QString::number(line.number) + QStringLiteral(" (") +
           line.description.trimmed() + QStringLiteral(")");
}

} // namespace

// A few worked inputs: " 90 " gives 90, "7200" gives 3600, "-5" and "abc" give 0. A string of
// digits too long for a qlonglong gives 3600.
int waitSecondsOf(const QString& setting) {
    bool isNumber = false;
    const qlonglong seconds = setting.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        // Digits beyond what a number holds are still a very long wait.
        const QString t = setting.trimmed();
        const bool digits =
            !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
        return digits ? kLongestWaitSeconds : 0;
    }
    return seconds <= 0 ? 0 : int(std::min<qlonglong>(seconds, kLongestWaitSeconds));
}

// The payment type is trimmed and uppercased, so " c " finds the same key as "C". A type not in
// the table gives an empty key, which settingsRefusal then refuses.
QString paymentKey(const QString& paymentType) {
    static const struct {
        const char* type;
        const char* key;
    } keys[] = {{"C", "T1"}, {"R", "T2"}, {"A", "T3"}, {"P", "T4"}, {"T", "T5"}, {"O", "T12"}};
    const QString type = paymentType.trimmed().toUpper();
    for (const auto& k : keys) {
        if (type == QLatin1String(k.type)) {
            return QLatin1String(k.key);
        }
    }
    return {};
}

QString textRecord(const QString& text) {
    return QStringLiteral("=\"/?A/(") + text + QLatin1Char(')');
}

// Lines with no article code, a zero quantity or a zero price are skipped by build. They add
// nothing to the register's total.
bool sells(const SaleLine& line) {
    return !line.code.trimmed().isEmpty() && !line.quantity.isZero() && !line.price.isZero();
}

QString registerQuantityText(const Decimal& quantity) {
    // The quantity is brought to zero decimal digits, and its units are divided by Decimal::kOne
    // to give a plain integer. A result of zero gives an empty string, so the record reads " x "
    // and the description.
    const Decimal whole = quantity.timesOver(Decimal(1), Decimal(1), 0);
    return whole.isZero() ? QString() : QString::number(whole.units() / Decimal::kOne);
}

qint64 amountCents(const SaleLine& line) {
    const Decimal quantity = line.flatRate ? Decimal(1) : line.quantity;
    // A flat-rate line counts its price once. For example, quantity 3 at 2.50 gives 750 cents, but
    // as a flat-rate line it gives 250.
    return quantity.timesOver(line.price, Decimal(1), 2).units() / 100;
}

// The 30-character limit applies to the quantity prefix and the description together. For example,
// quantity 2 of "ACQUA" at 0.50 in department 1 gives "=R1/$050/(2 x ACQUA)".
QString saleRecord(const SaleLine& line) {
    const QString description =
        (registerQuantityText(line.quantity) + QStringLiteral(" x ") + line.description)
            .left(kDescriptionWidth);
    return QStringLiteral("=R") + line.department.trimmed() + QStringLiteral("/$") +
           cents(amountCents(line), 3) + QStringLiteral("/(") + description + QLatin1Char(')');
}

QString discountRecord(const Decimal& discount) {
    return QStringLiteral("=V/*") +
           cents(discount.timesOver(Decimal(1), Decimal(1), 2).units() / 100, 2);
}

QString referenceText(const QString& type, int number) {
    return QStringLiteral("Ns riferim. ") + type + QLatin1Char(' ') + QString::number(number);
}

// The checks run in a fixed order, and only the first failure is returned. The connection length
// is measured untrimmed.
QString settingsRefusal(const Settings& settings, const QString& key) {
    if (settings.driverFile.trimmed().isEmpty()) {
        return QStringLiteral("Il file driver di stampa scontrino non è impostato in System "
                              "Manager-> Personalizza vendita banchi");
    }
    // Letters, or nothing, read as the number 0.
    bool isNumber = false;
    // A port of "abc" fails to parse, and "0" parses to 0. Both are refused.
    const int port = settings.port.trimmed().toInt(&isNumber);
    if (!isNumber || port == 0) {
        return QStringLiteral("Il Valore della porta com impostata  in System Manager-> "
                              "Personalizza vendita banchi non è valida ");
    }
    if (settings.connection.size() < 3) {
        return QStringLiteral("Il valore della stringa connessione impostato in System "
                              "Manager-> Personalizza vendita banchi non è valido");
    }
    if (key.isEmpty()) {
        return QStringLiteral("Il Tipo di pagamento impostato per il documento non è valido: ");
    }
    return {};
}

// Records are added to out.records only after every check has passed, so a refused Exchange has an
// empty record list. printedCents is whatever had been summed up to that point.
Exchange build(const Settings& settings, const Receipt& receipt) {
    Exchange out;
    const QString key = paymentKey(receipt.paymentType);
    out.refusal = settingsRefusal(settings, key);
    if (!out.refusal.isEmpty()) {
        return out;
    }
    // Every line the document sells must reach the register, or the
    // register's total differs from the document's.
    QStringList sales;
    for (const SaleLine& line : receipt.lines) {
        if (!sells(line)) {
            continue;
        }
        // A sold line without a register department refuses the whole receipt. Skipping the line
        // would make the register's total fall short of the document's.
        if (line.department.trimmed().isEmpty()) {
            out.refusal = lineName(line) + QStringLiteral(" ha il codice IVA ") +
                          line.vatCode.trimmed() +
                          QStringLiteral(", che non ha un reparto del registratore: "
                                         "impostarlo nei codici IVA. Scontrino non inviato.");
            return out;
        }
        const qint64 amount = amountCents(line);
        // This catches lines whose amount comes out at zero or below, for example from a negative
        // price.
        if (amount <= 0) {
            out.refusal =
                lineName(line) + QStringLiteral(" ha un importo negativo, che il registratore non "
                                                "accetta. Scontrino non inviato.");
            return out;
        }
        sales.append(saleRecord(line));
        out.printedCents += amount;
    }
    // The covers become one flat-rate sale line: coverTotal is its amount and the cover count only
    // appears in its description. For example, 3 covers costing 6.00 give "=R<department>/$600/(3
    // x COPERTO)".
    const qint64 coverCents = receipt.coverTotal.timesOver(Decimal(1), Decimal(1), 2).units() / 100;
    if (coverCents != 0) {
        if (receipt.coverDepartment.trimmed().isEmpty()) {
            out.refusal = QStringLiteral("Il codice IVA ") + receipt.coverVatCode.trimmed() +
                          QStringLiteral(" dei coperti non ha un reparto del registratore: "
                                         "impostarlo nei codici IVA. Scontrino non inviato.");
            return out;
        }
        SaleLine covers;
        covers.description = QStringLiteral("COPERTO");
        covers.quantity = Decimal(receipt.covers);
        covers.price = receipt.coverTotal;
        covers.flatRate = true;
        covers.department = receipt.coverDepartment;
        sales.append(saleRecord(covers));
        out.printedCents += coverCents;
    }
    // With nothing to sell, there would be no sale record to send, so the receipt is refused.
    if (sales.isEmpty()) {
        out.refusal = QStringLiteral("Il documento non ha righe da stampare sul registratore.");
        return out;
    }
    const qint64 discount = receipt.discount.timesOver(Decimal(1), Decimal(1), 2).units() / 100;
    if (discount < 0) {
        out.refusal = QStringLiteral("Lo sconto del documento è negativo: il registratore non lo "
                                     "accetta. Scontrino non inviato.");
        return out;
    }
    out.printedCents -= discount;
    const qint64 total = receipt.total.timesOver(Decimal(1), Decimal(1), 2).units() / 100;
    // For example, lines of 250 and 150 cents with covers of 200 and a discount of 100 print 500
    // cents. The document's Totaledoc must then also round to 500 cents, or nothing is sent.
    if (out.printedCents != total) {
        out.refusal = QStringLiteral("Il totale dello scontrino (") + money(out.printedCents) +
                      QStringLiteral(") non corrisponde a quello del documento (") + money(total) +
                      QStringLiteral("). Scontrino non inviato.");
        return out;
    }

    // The record order is: port, connection, optional third value, =K, =C1, the reference line,
    // the customer reference or the covers line, the non-empty headings, the sales, =S, the
    // discount if there is one, and finally = followed by the payment key.
    QStringList& r = out.records;
    r << settings.port << settings.connection;
    if (!settings.third.isEmpty()) {
        r << settings.third;
    }
    r << QStringLiteral("=K") << QStringLiteral("=C1");
    const QString reference = referenceText(receipt.type, receipt.number);
    r << textRecord(reference);
    // When Rifdoc contains R2, the customer's reference takes the place of the covers line.
    // Otherwise the covers line is printed only for one cover or more.
    if (receipt.reference.contains(QLatin1String("R2"))) {
        if (!receipt.riferimento.isEmpty()) {
            r << textRecord(receipt.riferimento);
        }
    } else if (receipt.covers >= 1) {
        r << textRecord(QStringLiteral(" Coperti: ") + QLatin1Char(' ') +
                        QString::number(receipt.covers));
    }
    for (const QString& heading : receipt.headings) {
        if (!heading.isEmpty()) {
            r << textRecord(heading);
        }
    }
    r << sales << QStringLiteral("=S");
    if (discount != 0) {
        r << discountRecord(receipt.discount);
    }
    r << QLatin1Char('=') + key;
    return out;
}

// Characters beyond 0xFF are replaced before encoding, so each one becomes "?" in the Latin-1
// output. Carriage returns and line feeds inside a record are replaced too, so one record is
// always exactly one line followed by CRLF.
QByteArray fileBytes(const QStringList& records) {
    QStringEncoder latin(QStringEncoder::Latin1);
    QByteArray out;
    for (const QString& record : records) {
        QString text = record;
        for (QChar& c : text) {
            if (c.unicode() > 0xFF || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                c = QLatin1Char('?');
            }
        }
        out += QByteArray(latin(text)) + "\r\n";
    }
    return out;
}

// Splitting on '\n' and trimming each line also removes the '\r' of Windows line ends. Blank lines
// are dropped before the first two lines are taken as the number and the status.
Response readResponse(const QByteArray& bytes) {
    Response out;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        body.remove(0, 3);
    }
    QStringList lines;
    for (const QByteArray& raw : body.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    // With fewer than two lines, nothing is known yet: complete stays false and the caller keeps
    // waiting or treats it as no answer.
    if (lines.size() < 2) {
        return out;
    }
    out.complete = true;
    out.number = lines[0];
    out.status = lines[1];
    const auto digits = [](const QString& text) {
        return !text.isEmpty() &&
               std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    };
    const bool ok = out.status == QLatin1String("OK");
    // Leading zeros are stripped to measure the number. A 25-character "000…0123" is accepted and
    // stored as "123". An all-zero number strips to empty and is not accepted, which leaves the
    // answer unclear.
    if (ok && digits(out.number)) {
        QString number = out.number;
        while (number.startsWith(QLatin1Char('0'))) {
            number.remove(0, 1);
        }
        // The fiscal number is kept in 20 characters: leading zeros give way.
        if (!number.isEmpty() && number.size() <= 20) {
            out.accepted = true;
            if (out.number.size() > 20) {
                out.number = number;
            }
        }
    }
    // A refusal is a word where the status goes, with no OK on either line:
    // lines swapped, or a status that is a number, say nothing sure.
    const bool word =
        std::any_of(out.status.cbegin(), out.status.cend(), [](QChar c) { return c.isLetter(); });
    // A status of "ok" in lowercase, or a number line reading "OK", blocks the refusal. So does a
    // status with no letters. Each of these leaves the answer unclear rather than refused.
    out.refused = !ok && word &&
                  out.status.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0 &&
                  out.number.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0;
    return out;
}

} // namespace velmora::fiscal
