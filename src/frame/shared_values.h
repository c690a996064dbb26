#pragma once

#include "frame/decimal.h"

#include <QString>

namespace velmora {

// Rights and password data of the operator working, from `operatori`.
struct OperatorValues {
    QString PASSWORD2005;
    QString DATINSPASSW; // "dd/mm/yyyy", "" when Null
    bool NONVEDIVARIAPREZZI = false;
    bool NONVEDIPREZZIACQ = false;
    bool ARTSOLOCONSULTAZIONE = false;
    bool Fogliassegnaart = false;
    bool noscadpassword = false;
};

// The VAT code last looked up.
struct VatValues {
    QString code;
    QString description;
    Decimal rate;
    QString fiscalReference; // RIFECR
};

// The currency of amounts and its display formats.
struct CurrencyValues {
    QString code;
    int priceDecimals = 2;
    int amountDecimals = 2;
    QString priceFormat;
    QString amountFormat;
};

// The suite's installation parameters (one `PARAMETRI` row).
struct Parameters {
    int PARintero1 = 0;
    int PARintero5 = 0;
    QString PARDescrizione1; // default VAT code of new articles (4 characters)
    QString PARDescrizione2; // default unit of new articles (2 characters)
    QString IVAVUOTI;
    bool PARBoolean[8] = {};
    QString Contoricavi, Contospese1, Contospese2, Contocassa;
    bool Catmerceobbl = false, Autonumclifor = false, Sconticatcli = false, Colli = false,
         ORTOFRUTTA = false, PESOUN = false, PEZZICONF = false, TIPOVUOTI = false;
    QString OPERATORE1, DIMENSIONE1, DIMENSIONE2, ASPETTO;
    QString HANNOLASTESSANUMERAZIONE; // letters of the types that share one numbering
    QString mastrocli = QStringLiteral("0201");
    QString mastrofor = QStringLiteral("0301");
    bool GESTIONEINEURO = false, LISTINIINEURO = false, descrizioneaggiuntiva = false;
    int MDIBACKCOLOR = 0;
    int NUMDECIMALIINQTA = 0;
    bool vediprezzinonautomatico = false, DisattivacontrolloOP = false, calcolacolli = false,
         GestioneConai = false;
    int PARCifreCodart = 0;
    QString currencyCode = QStringLiteral("1");
};

} // namespace velmora
