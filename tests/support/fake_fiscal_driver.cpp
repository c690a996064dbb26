// A stand-in for the fiscal register's driver program, for the tests and the
// stress program. It reads the exchange file where the program writes it,
// checks every record against the grammar the register expects (a malformed
// record is reported in the journal and on standard error, and nothing is
// printed), "prints" the receipt by adding it to a journal, and answers as its
// mode says:
//   ok            prints, answers the next number and OK
//   ko            prints nothing, answers 0 and KO
//   zero          prints nothing, answers 0 and OK
//   extra         prints, answers the next number, OK and a third line
//   late          prints, answers after --delay milliseconds
//   never         prints nothing, never answers
//   half          prints, writes only the number line of its answer
//   crash-before  ends abruptly before printing or answering
//   crash-after   prints, then ends abruptly before answering
// --pause=MS waits between the two lines of the answer (a slow writer).
// --copy=PATH keeps a copy of the exchange file as it was read.
// The journal has one line per printed receipt: STAMPATO|number|reference|cents
// and one per malformed file: ERRORE|line|record|reason.
#include "frame/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

struct Parsed {
    QString error; // empty when the file follows the grammar
    int errorLine = 0;
    QString reference;
    qint64 cents = 0;
};

Parsed parse(const QStringList& records) {
    Parsed out;
    int i = 0;
    const auto fail = [&](const QString& why) {
        out.error = why;
        out.errorLine = i + 1;
        return out;
    };
    const auto at = [&](int k) { return k < records.size() ? records[k] : QString(); };
    bool portOk = false;
    if (at(i).toInt(&portOk) == 0 || !portOk) {
        return fail(QStringLiteral("porta non valida"));
    }
    ++i;
    if (at(i).size() < 3) {
        return fail(QStringLiteral("stringa di connessione troppo corta"));
    }
    ++i;
    if (at(i) != QLatin1String("=K")) {
        ++i; // the optional third parameter
    }
    if (at(i) != QLatin1String("=K")) {
        return fail(QStringLiteral("manca =K"));
    }
    ++i;
    if (at(i) != QLatin1String("=C1")) {
        return fail(QStringLiteral("manca =C1"));
    }
    ++i;
    static const QRegularExpression text(QStringLiteral("^=\"/\\?A/\\((.*)\\)$"));
    static const QRegularExpression sale(
        QStringLiteral("^=R(\\d{1,2})/\\$(\\d{3,})/\\((\\d* x .{0,26})\\)$"));
    static const QRegularExpression discount(QStringLiteral("^=V/\\*(\\d{2,})$"));
    static const QRegularExpression payment(QStringLiteral("^=T(1|2|3|4|5|12)$"));
    while (i < records.size() && text.match(records[i]).hasMatch()) {
        const QString t = text.match(records[i]).captured(1);
        if (t.startsWith(QLatin1String("Ns riferim. "))) {
            out.reference = t.mid(12);
        }
        ++i;
    }
    int sales = 0;
    while (i < records.size() && records[i].startsWith(QLatin1String("=R"))) {
        const auto m = sale.match(records[i]);
        if (!m.hasMatch() || m.captured(3).size() > 30) {
            return fail(QStringLiteral("riga di vendita malformata"));
        }
        out.cents += m.captured(2).toLongLong();
        ++sales;
        ++i;
    }
    if (sales == 0) {
        return fail(QStringLiteral("nessuna riga di vendita"));
    }
    if (at(i) != QLatin1String("=S")) {
        return fail(QStringLiteral("manca =S"));
    }
    ++i;
    if (const auto m = discount.match(at(i)); m.hasMatch()) {
        out.cents -= m.captured(1).toLongLong();
        ++i;
    }
    if (!payment.match(at(i)).hasMatch()) {
        return fail(QStringLiteral("tasto di pagamento non valido"));
    }
    ++i;
    if (i != records.size()) {
        return fail(QStringLiteral("record dopo il pagamento"));
    }
    return out;
}

void append(const QString& journal, const QString& line) {
    QFile file(journal);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(line.toUtf8() + '\n');
        file.flush();
        ::fsync(file.handle());
    }
}

int printedSoFar(const QString& journal) {
    QFile file(journal);
    int n = 0;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            n += file.readLine().startsWith("STAMPATO|") ? 1 : 0;
        }
    }
    return n;
}

void answer(const QByteArray& first, const QByteArray& second, int pauseMs) {
    // Written in place, as a real driver does: the program must wait for it.
    QFile file(velmora::paths::exchangeOutput());
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(first + "\r\n");
    file.flush();
    if (pauseMs > 0) {
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
    if (!second.isEmpty()) {
        file.write(second + "\r\n");
    }
    file.close();
}

[[noreturn]] void crash() {
    ::_exit(134);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString mode = QStringLiteral("ok");
    QString journal;
    int delayMs = 0;
    int pauseMs = 0;
    QString copy;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--mode="))) {
            mode = arg.mid(7);
        } else if (arg.startsWith(QLatin1String("--journal="))) {
            journal = arg.mid(10);
        } else if (arg.startsWith(QLatin1String("--delay="))) {
            delayMs = arg.mid(8).toInt();
        } else if (arg.startsWith(QLatin1String("--pause="))) {
            pauseMs = arg.mid(8).toInt();
        } else if (arg.startsWith(QLatin1String("--copy="))) {
            copy = arg.mid(7);
        }
    }
    QFile input(velmora::paths::exchangeInput());
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fake driver: no exchange file\n");
        append(journal, QStringLiteral("ERRORE|0||file di scambio mancante"));
        return 2;
    }
    const QByteArray bytes = input.readAll();
    if (!copy.isEmpty()) {
        QFile kept(copy);
        if (kept.open(QIODevice::WriteOnly)) {
            kept.write(bytes);
        }
    }
    if (!bytes.endsWith("\r\n")) {
        append(journal, QStringLiteral("ERRORE|0||file non terminato"));
        return 2;
    }
    QStringList records = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    records.removeLast();
    const Parsed parsed = parse(records);
    if (!parsed.error.isEmpty()) {
        const QString record = records.value(parsed.errorLine - 1);
        std::fprintf(stderr, "fake driver: line %d: %s: %s\n", parsed.errorLine, qPrintable(record),
                     qPrintable(parsed.error));
        append(journal,
               QStringLiteral("ERRORE|%1|%2|%3").arg(parsed.errorLine).arg(record, parsed.error));
        return 2;
    }
    if (mode == QLatin1String("crash-before")) {
        crash();
    }
    const bool prints = mode == QLatin1String("ok") || mode == QLatin1String("late") ||
                        mode == QLatin1String("extra") || mode == QLatin1String("half") ||
                        mode == QLatin1String("crash-after");
    const QByteArray number = QByteArray::number(printedSoFar(journal) + 1);
    if (prints) {
        append(journal, QStringLiteral("STAMPATO|%1|%2|%3")
                            .arg(QString::fromLatin1(number), parsed.reference)
                            .arg(parsed.cents));
    }
    if (mode == QLatin1String("crash-after")) {
        crash();
    }
    if (mode == QLatin1String("ok")) {
        answer(number, "OK", pauseMs);
    } else if (mode == QLatin1String("late")) {
        QThread::msleep(static_cast<unsigned long>(delayMs));
        answer(number, "OK", pauseMs);
    } else if (mode == QLatin1String("half")) {
        answer(number, {}, 0);
    } else if (mode == QLatin1String("ko")) {
        answer("0", "KO", pauseMs);
    } else if (mode == QLatin1String("zero")) {
        answer("0", "OK", pauseMs);
    } else if (mode == QLatin1String("extra")) {
        answer(number, "OK\r\nFINE", pauseMs);
    }
    return 0;
}
