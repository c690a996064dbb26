/*
 * Builds the electronic invoice XML and the checks around it. A small writer wraps
 * QXmlStreamWriter: it writes start and end elements, text elements, and optional ones that are
 * skipped when blank. The header function writes the transmission, sender and customer blocks, and
 * the body function writes the general data, lines, summaries and payment, in the schema's order.
 * Amounts go through one formatter that rounds half away from zero and prints a fixed count of
 * decimals. The stamp rule, the file name and the customer check are separate functions the
 * callers use around writing.
 */
#include "documents/einvoice/fatturapa.h"

#include <QXmlStreamWriter>

namespace velmora::fatturapa {

namespace {

// "12.50": the schema's amounts, a dot and exactly `decimals` decimals.
QString fixed(Decimal value, int decimals) {
    // Rounding first means the digits below come out exact. For example, 12.5 at two decimals
    // gives whole 12 and fraction 50, printed "12.50". The sign is taken off the magnitude and put
    // back on the text, so -0.5 prints "-0.50".
    const Decimal rounded = value.roundedHalfAway(decimals);
    const std::int64_t units = rounded.units();
    const std::int64_t magnitude = units < 0 ? -units : units;
    // scale ends as the unit of the last kept decimal, so dividing the remainder by it leaves
    // exactly `decimals` digits. The arg call pads them with zeros, so 0.05 prints "05" and not
    // "5".
    std::int64_t scale = Decimal::kOne;
    for (int i = 0; i < decimals; ++i) {
        scale /= 10;
    }
    const std::int64_t whole = magnitude / Decimal::kOne;
    const std::int64_t fraction = (magnitude % Decimal::kOne) / scale;
    QString text = QString::number(whole);
    if (decimals > 0) {
        text +=
            QLatin1Char('.') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    }
    return units < 0 ? QLatin1Char('-') + text : text;
}

class Writer {
public:
    // Each open must be matched by a close. The callers count them by hand, and a missing close
    // would nest later elements wrongly.
    explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); }

    void element(const char* name, const QString& text) {
        xml_.writeTextElement(QLatin1String(name), text);
    }
    // The value is trimmed before it is written, and whitespace alone counts as empty.
    void optional(const char* name, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            element(name, text.trimmed());
        }
    }
    void open(const char* name) { xml_.writeStartElement(QLatin1String(name)); }
    void close() { xml_.writeEndElement(); }

    void fiscalId(const char* name, const QString& country, const QString& code) {
        open(name);
        element("IdPaese", country);
        element("IdCodice", code.trimmed());
        close();
    }
    void address(const Address& a) {
        open("Sede");
        element("Indirizzo", a.street.trimmed());
        element("CAP", a.postcode.trimmed());
        element("Comune", a.town.trimmed());
        // The province is written for Italian addresses only, and only when it is given.
        if (a.country == QLatin1String("IT")) {
            optional("Provincia", a.province.toUpper());
        }
        element("Nazione", a.country);
        close();
    }

    QXmlStreamWriter xml_;
};

void writeHeader(Writer& w, const Sender& s, const Customer& c, const Invoice& inv) {
    w.open("FatturaElettronicaHeader");
    w.open("DatiTrasmissione");
    // Falls back to the sender's VAT number when no transmitter id is set, the same choice
    // fileName makes.
    w.fiscalId("IdTrasmittente", QStringLiteral("IT"),
               s.transmitterId.isEmpty() ? s.vatNumber : s.transmitterId);
    w.element("ProgressivoInvio", inv.progressive);
    w.element("FormatoTrasmissione", QStringLiteral("FPR12"));
    w.element("CodiceDestinatario", c.deliveryCode.trimmed().isEmpty()
                                        ? QStringLiteral("0000000")
                                        : c.deliveryCode.trimmed().toUpper());
    // The PEC address goes with a blank or all-zero delivery code only. A real code means delivery
    // by code, and the PEC is left out.
    if (c.deliveryCode.trimmed().isEmpty() ||
        c.deliveryCode.trimmed() == QLatin1String("0000000")) {
        w.optional("PECDestinatario", c.pec);
    }
    w.close();

    w.open("CedentePrestatore");
    w.open("DatiAnagrafici");
    w.fiscalId("IdFiscaleIVA", QStringLiteral("IT"), s.vatNumber);
    w.optional("CodiceFiscale", s.taxCode.toUpper());
    w.open("Anagrafica");
    w.element("Denominazione", s.name.trimmed());
    w.close();
    w.element("RegimeFiscale", s.regime);
    w.close();
    w.address(s.address);
    w.close();

    w.open("CessionarioCommittente");
    w.open("DatiAnagrafici");
    // A customer with no VAT number gets no IdFiscaleIVA, only the tax code. The country comes
    // from the customer's address.
    if (!c.vatNumber.trimmed().isEmpty()) {
        w.fiscalId("IdFiscaleIVA", c.address.country, c.vatNumber);
    }
    w.optional("CodiceFiscale", c.taxCode.toUpper());
    w.open("Anagrafica");
    // A company name wins, and first name and surname are written only when it is blank.
    if (!c.name.trimmed().isEmpty()) {
        w.element("Denominazione", c.name.trimmed());
    } else {
        w.element("Nome", c.firstName.trimmed());
        w.element("Cognome", c.surname.trimmed());
    }
    w.close();
    w.close();
    w.address(c.address);
    w.close();
    // Closes DatiAnagrafici, then CessionarioCommittente, then the header.
    w.close();
}

void writeBody(Writer& w, const Invoice& inv) {
    w.open("FatturaElettronicaBody");
    w.open("DatiGenerali");
    w.open("DatiGeneraliDocumento");
    w.element("TipoDocumento", inv.documentType);
    w.element("Divisa", QStringLiteral("EUR"));
    w.element("Data", inv.date.toString(Qt::ISODate));
    w.element("Numero", inv.number);
    // The stamp amount is always 2.00 when the flag is set; stampDue decides the flag.
    if (inv.stamp) {
        w.open("DatiBollo");
        w.element("BolloVirtuale", QStringLiteral("SI"));
        w.element("ImportoBollo", fixed(Decimal(2), 2));
        w.close();
    }
    w.element("ImportoTotaleDocumento", fixed(inv.total, 2));
    w.close();
    // Each gathered service note is listed as a DatiDDT block with its number and date.
    for (const GatheredDocument& d : inv.gathered) {
        w.open("DatiDDT");
        w.element("NumeroDDT", d.number);
        w.element("DataDDT", d.date.toString(Qt::ISODate));
        w.close();
    }
    w.close();

    w.open("DatiBeniServizi");
    int number = 0;
    for (const Line& l : inv.lines) {
        w.open("DettaglioLinee");
        w.element("NumeroLinea", QString::number(++number));
        w.element("Descrizione", l.description.trimmed());
        w.element("Quantita", fixed(l.quantity, 2));
        // Two decimals when they say it all, four (what the amounts hold) otherwise.
        w.element("PrezzoUnitario",
                  fixed(l.unitPrice, l.unitPrice.roundedHalfAway(2) == l.unitPrice ? 2 : 4));
        w.element("PrezzoTotale", fixed(l.total, 2));
        w.element("AliquotaIVA", fixed(l.rate, 2));
        w.optional("Natura", l.natura);
        w.close();
    }
    for (const Summary& s : inv.summaries) {
        w.open("DatiRiepilogo");
        w.element("AliquotaIVA", fixed(s.rate, 2));
        w.optional("Natura", s.natura);
        // The rounding element is written only when not zero.
        if (!s.rounding.isZero()) {
            w.element("Arrotondamento", fixed(s.rounding, 2));
        }
        w.element("ImponibileImporto", fixed(s.taxable, 2));
        w.element("Imposta", fixed(s.tax, 2));
        // VAT collectability is given only for taxed rows; rows with a Natura carry no tax.
        if (s.natura.isEmpty()) {
            w.element("EsigibilitaIVA", QStringLiteral("I"));
        }
        w.close();
    }
    w.close();

    w.open("DatiPagamento");
    // Always one payment detail, with the invoice's method and payment amount.
    w.element("CondizioniPagamento", QStringLiteral("TP02"));
    w.open("DettaglioPagamento");
    w.element("ModalitaPagamento", inv.paymentMethod);
    w.element("ImportoPagamento", fixed(inv.paymentAmount, 2));
    w.close();
    w.close();
    w.close();
}

} // namespace

Decimal stampThreshold() {
    return *Decimal::parse(QStringLiteral("77.47"));
}

// Only rows with a Natura count. The test is strictly greater, so exactly 77.47 is not due and
// 77.48 is.
bool stampDue(const QList<Summary>& summaries) {
    Decimal outside;
    for (const Summary& s : summaries) {
        if (!s.natura.isEmpty()) {
            outside += s.taxable;
        }
    }
    return outside > stampThreshold();
}

// "IT" + id + "_" + progressive + ".xml", with the progressive used as given and not padded here;
// "00042" gives "IT<id>_00042.xml".
QString fileName(const Sender& sender, const Invoice& invoice) {
    const QString id = sender.transmitterId.isEmpty() ? sender.vatNumber : sender.transmitterId;
    return QStringLiteral("IT") + id.trimmed() + QLatin1Char('_') + invoice.progressive +
           QStringLiteral(".xml");
}

QByteArray write(const Sender& sender, const Customer& customer, const Invoice& invoice) {
    QByteArray out;
    Writer w(&out);
    w.xml_.writeStartDocument();
    // The root element alone carries the "p" prefix. Its children are written unqualified by the
    // element helpers.
    w.xml_.writeNamespace(kNamespace, QStringLiteral("p"));
    w.xml_.writeStartElement(kNamespace, QStringLiteral("FatturaElettronica"));
    w.xml_.writeAttribute(QStringLiteral("versione"), QStringLiteral("FPR12"));
    writeHeader(w, sender, customer, invoice);
    writeBody(w, invoice);
    w.xml_.writeEndElement();
    w.xml_.writeEndDocument();
    return out;
}

// The checks run in order and the first one failing is returned. A PEC address is required only
// when the delivery code is blank or all zeros.
QString customerRefusal(const Customer& c) {
    if (c.vatNumber.trimmed().isEmpty() && c.taxCode.trimmed().isEmpty()) {
        return QStringLiteral("Il cliente non ha né partita IVA né codice fiscale");
    }
    if (c.name.trimmed().isEmpty() &&
        (c.firstName.trimmed().isEmpty() || c.surname.trimmed().isEmpty())) {
        return QStringLiteral("Il cliente non ha la ragione sociale (o nome e cognome)");
    }
    if (c.address.street.trimmed().isEmpty()) {
        return QStringLiteral("Il cliente non ha l'indirizzo");
    }
    if (c.address.postcode.trimmed().isEmpty()) {
        return QStringLiteral("Il cliente non ha il CAP");
    }
    if (c.address.town.trimmed().isEmpty()) {
        return QStringLiteral("Il cliente non ha il comune");
    }
    const QString code = c.deliveryCode.trimmed();
    if ((code.isEmpty() || code == QLatin1String("0000000")) && c.pec.trimmed().isEmpty()) {
        return QStringLiteral("Il cliente non ha né il codice destinatario né l'indirizzo PEC");
    }
    return {};
}

} // namespace velmora::fatturapa
