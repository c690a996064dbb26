#pragma once

#include <QString>

namespace velmora {

struct RunContext;

// "Dati Fattura Elettronica": the business's fiscal data its electronic
// invoices carry. A datum the documents already print ("DITTA_...") is shown
// from there and stored again only when it differs.
class FiscalDataScreen {
public:
    enum class Field {
        None,
        VatNumber,
        TaxCode,
        Name,
        Regime,
        Street,
        Postcode,
        Town,
        Province,
        Transmitter,
        Folder
    };

    explicit FiscalDataScreen(RunContext& run);

    static QString title() { return QStringLiteral("Dati Fattura Elettronica"); }
    QString vatNumber;   // FATTPA_PARTITAIVA
    QString taxCode;     // FATTPA_CODICEFISCALE
    QString name;        // FATTPA_DENOMINAZIONE
    QString regime;      // FATTPA_REGIME, RF01..RF19
    QString street;      // FATTPA_INDIRIZZO
    QString postcode;    // FATTPA_CAP
    QString town;        // FATTPA_COMUNE
    QString province;    // FATTPA_PROVINCIA
    QString transmitter; // FATTPA_IDTRASMITTENTE; empty: the VAT number
    QString folder;      // FATTPA_CARTELLA; empty: the default folder

    // Where the files go when no folder is given.
    QString defaultFolder() const;
    void chooseFolder();
    // Stores every value, or none: false (the operator told, the field to
    // correct in focus()) when one is not valid.
    bool confirm();
    Field focus() const { return focus_; }

private:
    bool refuse(Field field, const QString& message);

    RunContext& run_;
    Field focus_ = Field::None;
};

} // namespace velmora
