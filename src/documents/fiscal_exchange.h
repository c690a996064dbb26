#pragma once

#include "frame/decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::fiscal {

// The register's settings as the shop keeps them (KESHOP, BANCHI).
struct Settings {
    QString port;          // PRINTF_COM_V1
    QString connection;    // PRINTF_STR_V1
    QString third;         // PRINTF_NUM_V1, may be empty
    QString driverFile;    // BANCHI.FileDriver of the register "V1"
    QString driverCommand; // RISTO_DRIVER
    QString registerStart; // DATAIN_ECR, "dd/mm/yyyy" or empty
    int waitSeconds = 0;   // RISTO_DRIVER_ATTESA: how long the answer is awaited; 0: the default
};

// The longest wait for the driver's answer: one hour.
constexpr int kLongestWaitSeconds = 3600;
// RISTO_DRIVER_ATTESA as seconds: 0 (the default wait) when empty, not a
// whole number or not above 0; at most kLongestWaitSeconds.
int waitSecondsOf(const QString& setting);

// The register's payment key of a payment type ("C" gives "T1"); empty for a
// type the register has no key for.
QString paymentKey(const QString& paymentType);

// A free text line on the receipt: =, a double quote, /?A/( text ).
QString textRecord(const QString& text);

// One line of the stored document as the register sells it.
struct SaleLine {
    int number = 0; // Numrig
    QString code;
    QString description;
    Decimal quantity;
    Decimal price; // Vnetto
    QString vatCode;
    QString department; // Codiva.rifecr of the line's VAT code
    // A flat-rate line ("FO", or the fixed menu): the price is the amount.
    bool flatRate = false;
};

// Whether the line reaches the register at all: an article, a quantity and a price.
bool sells(const SaleLine& line);
// The quantity as the register's sale record writes it ("###"): rounded to a
// whole number, no grouping, nothing for zero; not the screens' quantity.
QString registerQuantityText(const Decimal& quantity);
// The line's amount in whole cents.
qint64 amountCents(const SaleLine& line);
// =R<department>/$<cents, at least three digits>/(<quantity> x <description>, 30 characters).
QString saleRecord(const SaleLine& line);
// =V/* and the discount in cents, at least two digits.
QString discountRecord(const Decimal& discount);

// A stored receipt as the exchange prints it.
struct Receipt {
    QString reference; // Rifdoc
    QString type;
    int number = 0;
    QString riferimento; // VsRifer
    int covers = 0;
    Decimal coverTotal;      // the cover charge of the document
    QString coverVatCode;    // the document's first VAT code, where the covers fall
    QString coverDepartment; // and its department
    QString headings[3];
    QList<SaleLine> lines; // in line-number order
    Decimal discount;
    QString paymentType; // pagamenti.TipoPagamento of the document's payment
    Decimal total;       // Totaledoc
};

// "Ns riferim. " + type + the number with its leading blank.
QString referenceText(const QString& type, int number);

// The first failing check of the settings and the payment key, as the
// operator is told it; empty when all pass.
QString settingsRefusal(const Settings& settings, const QString& key);

// The records of the exchange file, or why the receipt cannot be printed.
struct Exchange {
    QStringList records;
    QString refusal;
    qint64 printedCents = 0; // what the register will total
};
Exchange build(const Settings& settings, const Receipt& receipt);

// The file's bytes: one record a line, Windows line ends, the Western
// European code page the driver reads (characters outside it become "?").
QByteArray fileBytes(const QStringList& records);

// The driver's answer: the fiscal number, then the status word. It is
// accepted when the status is "OK" and the number is 1 or more, refused when
// the status is plainly another word; anything else (OK without a number, a
// number where the status should be) is unclear: whether the register printed
// is not known, as when no answer came.
struct Response {
    bool complete = false; // both lines are there
    bool accepted = false; // "OK" and a number of 1 or more
    bool refused = false;  // a status word other than "OK": nothing was printed
    QString number;        // at most 20 digits when accepted
    QString status;
    bool unclear() const { return complete && !accepted && !refused; }
};
// A byte mark, Windows or Unix line ends, blanks around the values, empty
// lines and lines after the status are tolerated.
Response readResponse(const QByteArray& bytes);

} // namespace velmora::fiscal
