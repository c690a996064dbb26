#pragma once

#include "frame/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace velmora::fatturapa {

inline const QString kNamespace =
    QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");

struct Address {
    QString street;
    QString postcode; // 5 digits
    QString town;
    QString province; // 2 letters, Italian addresses only
    QString country = QStringLiteral("IT");
};

// The business that issues the invoice.
struct Sender {
    QString vatNumber; // 11 digits, without the country
    QString taxCode;
    QString name;
    QString regime = QStringLiteral("RF01");
    Address address;
    QString transmitterId; // the fiscal id of who sends the file (often the business itself)
};

// The customer: a company (name) or a person (first name and surname).
struct Customer {
    QString vatNumber;
    QString taxCode;
    QString name;
    QString firstName;
    QString surname;
    Address address;
    QString deliveryCode; // 7 characters; "0000000" with a PEC address only
    QString pec;
};

struct Line {
    QString description;
    Decimal quantity;
    Decimal unitPrice;
    Decimal total;
    Decimal rate;   // VAT %, 0 with a Natura
    QString natura; // "N1" excluded from VAT (the tourist tax), "N4" exempt...
};

// One row of the summary: a rate, or a Natura at rate 0.
struct Summary {
    Decimal rate;
    QString natura;
    Decimal taxable;
    Decimal tax;
    // What the lines' totals miss of `taxable` (cents lost extracting the VAT
    // line by line): lines + rounding = taxable.
    Decimal rounding = {};
};

// A document an invoice gathers (a deferred invoice lists its service notes).
struct GatheredDocument {
    QString number;
    QDate date;
};

struct Invoice {
    QString progressive; // up to 5 characters, unique per sender
    QString documentType = QStringLiteral("TD01");
    QDate date;
    QString number;
    Decimal total;
    bool stamp = false; // the 2 euro virtual stamp
    QList<GatheredDocument> gathered;
    QList<Line> lines;
    QList<Summary> summaries;
    QString paymentMethod = QStringLiteral("MP01");
    Decimal paymentAmount;
};

// Amounts outside VAT over which the 2 euro stamp is due.
Decimal stampThreshold();
// Whether the stamp is due: exempt or excluded amounts over the threshold.
bool stampDue(const QList<Summary>& summaries);

// The file's name: country, the transmitter's id, "_", the progressive.
QString fileName(const Sender& sender, const Invoice& invoice);

// The invoice as the exchange system takes it (FPR12), elements in the
// schema's order.
QByteArray write(const Sender& sender, const Customer& customer, const Invoice& invoice);

// What keeps the customer's data from making a valid invoice, the field
// named: empty when nothing.
QString customerRefusal(const Customer& customer);

} // namespace velmora::fatturapa
