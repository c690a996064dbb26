#include "frame/lookups.h"

#include "frame/database.h"
#include "frame/run_context.h"

#include <QSqlRecord>

namespace velmora {

namespace {

QString text(const QSqlRecord& row, const char* column, int width = -1) {
    const QVariant value = row.value(QLatin1String(column));
    QString out = value.isNull() ? QString() : value.toString();
    return width < 0 ? out : out.left(width);
}

bool flag(const QSqlRecord& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    return !value.isNull() && value.toBool();
}

// Copies a field when it is not Null, so that the default stays otherwise.
template <typename T> void keep(const QSqlRecord& row, const char* column, T& target);

template <> void keep<QString>(const QSqlRecord& row, const char* column, QString& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = row.value(index).toString();
    }
}
template <> void keep<bool>(const QSqlRecord& row, const char* column, bool& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = row.value(index).toBool();
    }
}
template <> void keep<int>(const QSqlRecord& row, const char* column, int& target) {
    const int index = row.indexOf(QLatin1String(column));
    if (index >= 0 && !row.isNull(index)) {
        target = static_cast<int>(
            Decimal::fromVariant(row.value(index)).roundedHalfEven(0).units() / Decimal::kOne);
    }
}

} // namespace

Lookups::Lookups(RunContext& run) : run_(run) {}

int Lookups::OperatorLookup(const QString& code) {
    run_.OperatorName.clear();
    run_.operatorValues = {};
    const auto row =
        run_.db->selectRow(QStringLiteral("SELECT * FROM operatori WHERE codice = ?"), {code});
    if (!row) {
        return 0;
    }
    run_.OperatorName = text(*row, "NOME", 20);
    OperatorValues& v = run_.operatorValues;
    v.PASSWORD2005 = text(*row, "PASSWORD2005");
    v.DATINSPASSW = text(*row, "DATINSPASSW");
    v.NONVEDIVARIAPREZZI = flag(*row, "NONVEDIVARIAPREZZI");
    v.NONVEDIPREZZIACQ = flag(*row, "NONVEDIPREZZIACQ");
    v.ARTSOLOCONSULTAZIONE = flag(*row, "ARTSOLOCONSULTAZIONE");
    v.Fogliassegnaart = flag(*row, "Fogliassegnaart");
    v.noscadpassword = flag(*row, "noscadpassword");
    return 1;
}

bool Lookups::VatLookup(const QString& code) {
    run_.vat = {};
    if (code.trimmed().isEmpty()) {
        return false;
    }
    const auto row = run_.db->selectRow(
        QStringLiteral("SELECT codice, descrizione, aliquota, rifecr FROM codiva WHERE codice = ?"),
        {code.trimmed()});
    if (!row) {
        return false;
    }
    run_.vat.code = text(*row, "codice");
    while (run_.vat.code.endsWith(QLatin1Char(' '))) {
        run_.vat.code.chop(1);
    }
    run_.vat.description = text(*row, "descrizione").trimmed().left(30);
    run_.vat.rate = Decimal::fromVariant(row->value(QStringLiteral("aliquota")));
    run_.vat.fiscalReference = text(*row, "rifecr");
    return true;
}

QString Lookups::numberFormat(int decimals) {
    if (decimals <= 0) {
        return QStringLiteral("###,###,##0");
    }
    return QStringLiteral("###,##0.") + QString(decimals, QLatin1Char('0'));
}

bool Lookups::CurrencyLookup(const QString& code) {
    const auto row =
        run_.db->selectRow(QStringLiteral("SELECT * FROM valute WHERE codice = ?"), {code});
    if (!row) {
        return false;
    }
    CurrencyValues& c = run_.currency;
    c.code = code;
    c.priceDecimals = 0;
    c.amountDecimals = 0;
    keep(*row, "DECIMALIPREZZI", c.priceDecimals);
    keep(*row, "DECIMALIIMPORTI", c.amountDecimals);
    c.priceFormat = numberFormat(c.priceDecimals);
    c.amountFormat = numberFormat(c.amountDecimals);
    return true;
}

QList<QPair<QString, QString>> Lookups::CodeDescriptions(const QString& group) {
    QList<QPair<QString, QString>> out;
    for (const QSqlRecord& row : run_.db->selectRows(
             QStringLiteral("SELECT codice, descrizione FROM multicodici WHERE gruppo = ? "
                            "ORDER BY codice"),
             {group})) {
        out.append({text(row, "codice"), text(row, "descrizione")});
    }
    return out;
}

void Lookups::ParametersLoad() {
    Parameters p;
    const auto row = run_.db->selectRow(QStringLiteral("SELECT * FROM parametri ORDER BY id"));
    if (row) {
        const QSqlRecord& r = *row;
        keep(r, "PARintero1", p.PARintero1);
        keep(r, "PARintero5", p.PARintero5);
        keep(r, "PARDescrizione1", p.PARDescrizione1);
        p.PARDescrizione1 = p.PARDescrizione1.left(4);
        keep(r, "PARDescrizione2", p.PARDescrizione2);
        p.PARDescrizione2 = p.PARDescrizione2.left(2);
        keep(r, "IVAVUOTI", p.IVAVUOTI);
        for (int i = 0; i < 8; ++i) {
            const QByteArray name = "PARBoolean" + QByteArray::number(i + 1);
            keep(r, name.constData(), p.PARBoolean[i]);
        }
        keep(r, "Contoricavi", p.Contoricavi);
        keep(r, "Contospese1", p.Contospese1);
        keep(r, "Contospese2", p.Contospese2);
        keep(r, "Contocassa", p.Contocassa);
        keep(r, "Catmerceobbl", p.Catmerceobbl);
        keep(r, "Autonumclifor", p.Autonumclifor);
        keep(r, "Sconticatcli", p.Sconticatcli);
        keep(r, "Colli", p.Colli);
        keep(r, "ORTOFRUTTA", p.ORTOFRUTTA);
        keep(r, "PESOUN", p.PESOUN);
        keep(r, "PEZZICONF", p.PEZZICONF);
        keep(r, "TIPOVUOTI", p.TIPOVUOTI);
        keep(r, "OPERATORE1", p.OPERATORE1);
        keep(r, "DIMENSIONE1", p.DIMENSIONE1);
        keep(r, "DIMENSIONE2", p.DIMENSIONE2);
        keep(r, "ASPETTO", p.ASPETTO);
        keep(r, "HANNOLASTESSANUMERAZIONE", p.HANNOLASTESSANUMERAZIONE);
        keep(r, "mastrocli", p.mastrocli);
        keep(r, "mastrofor", p.mastrofor);
        p.mastrocli = p.mastrocli.left(4);
        p.mastrofor = p.mastrofor.left(4);
        keep(r, "GESTIONEINEURO", p.GESTIONEINEURO);
        keep(r, "LISTINIINEURO", p.LISTINIINEURO);
        keep(r, "descrizioneaggiuntiva", p.descrizioneaggiuntiva);
        keep(r, "MDIBACKCOLOR", p.MDIBACKCOLOR);
        keep(r, "NUMDECIMALIINQTA", p.NUMDECIMALIINQTA);
        keep(r, "vediprezzinonautomatico", p.vediprezzinonautomatico);
        keep(r, "DisattivacontrolloOP", p.DisattivacontrolloOP);
        keep(r, "calcolacolli", p.calcolacolli);
        keep(r, "GestioneConai", p.GestioneConai);
        keep(r, "PARCifreCodart", p.PARCifreCodart);
        keep(r, "ValutaImporti", p.currencyCode);
        if (p.currencyCode.trimmed().isEmpty()) {
            p.currencyCode = QStringLiteral("1");
        }
    }
    run_.parameters = p;
    if (!CurrencyLookup(p.currencyCode) && run_.dialogs != nullptr) {
        run_.dialogs->tell(QStringLiteral("La valuta ") + p.currencyCode +
                               QStringLiteral(" non esiste. Inseritela immediatamente !!!"),
                           QStringLiteral("Attenzione !"), MessageIcon::Information);
    }
}

QString Lookups::companyName(const QString& accountCode) {
    if (accountCode.size() != 8) {
        return {};
    }
    return run_.db->selectValue(QStringLiteral("SELECT ragsoc FROM piacon WHERE rifconto = ?"),
                                {accountCode});
}

void Lookups::refillCategorySummary(Database& temp) {
    const QList<QSqlRecord> categories = run_.db->selectRows(
        QStringLiteral("SELECT codice, descrizione FROM risto_categ ORDER BY codice"));
    Transaction tx(temp);
    temp.execute(QStringLiteral("DELETE FROM riep_catme"));
    for (const QSqlRecord& row : categories) {
        const QString code = text(row, "codice");
        if (code.isEmpty()) {
            continue;
        }
        temp.insertRecord(QStringLiteral("riep_catme"),
                          {{QStringLiteral("Codice"), code},
                           {QStringLiteral("Descrizione"), text(row, "descrizione")}});
    }
    tx.commit();
}

QString Lookups::roomTypeName(int position) {
    const QStringList names = roomTypeList();
    return position >= 1 && position < names.size() ? names[position] : QString();
}

QStringList Lookups::roomTypeList() {
    return {QString(),
            QStringLiteral("Singola"),
            QStringLiteral("Matrimoniale"),
            QStringLiteral("Doppia"),
            QStringLiteral("Tripla"),
            QStringLiteral("Quadrupla"),
            QStringLiteral("Quintupla o più")};
}

} // namespace velmora
