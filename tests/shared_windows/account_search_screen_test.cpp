/*
 * Checks AccountSearchScreen against a piacon table seeded with customers, a supplier and plain
 * accounts, under masters set in run.parameters. Each test builds a screen for one
 * AccountSearchKind and opens it. It then sets the public options searchBy, contains, findText and
 * the filters, calls search, and reads the fixed-width lines, whose account code sits at the end,
 * or at the start when searching by code. After choose or cancel, LookupOpen is false and the
 * lines are empty. Several tests are tables of cases run through searchCodes.
 */
#include "frame/database.h"
#include "shared_windows/account_search_screen.h"
#include "support/schema_database.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using enum AccountSearchKind;

// Masters other than the usual ones, so that a search that ignored the
// installation's masters would list the wrong accounts.
const QString kCustomers = QStringLiteral("0210");
const QString kSuppliers = QStringLiteral("0310");

class AccountSearchTest : public ::testing::Test {
protected:
    // Five customers under 0210, with 0004 deactivated and 0005 having null tax fields and names
    // longer than their columns. One supplier is under 0310, and three plain accounts are under
    // 0501 and 0601, with 06010002 deactivated. The apostrophes check that typed text stays text.
    AccountSearchTest() {
        data.run.parameters.mastrocli = kCustomers;
        data.run.parameters.mastrofor = kSuppliers;
        add("0210", "0001", "ROSSI MARIO", "", "ROMA", "RSSMRA80A01H501U", "", false);
        add("0210", "0002", "D'ALESSIO ANNA", "TRATTORIA", "L'AQUILA", "", "01234567890", false);
        add("0210", "0003", "BIANCHI SRL", "ALBERGO D'ORO", "MILANO", "01234567891", "01234567891",
            false);
        add("0210", "0004", "VERDI LUIGI", "", "ROMA", "VRDLGU70B02H501X", "", true);
        add("0210", "0005", "ASSOCIAZIONE CULTURALE ENOGASTRONOMICA", "DEL LAGO",
            "CASTIGLIONE DEL LAGO SUL TRASIMENO", nullptr, nullptr, false);
        add("0310", "0001", "ROSSI FORNITURE", "", "ROMA", "", "09876543210", false);
        add("0501", "0001", "CASSA", "", "", "", "", false);
        add("0601", "0001", "RICAVI RISTORANTE", "", "", "", "", false);
        add("0601", "0002", "RICAVI DISMESSI", "", "", "", "", true);
    }

    // A null pointer becomes a null QVariant, so that column is missing rather than empty.
    // rifconto joins mastro and codice: 0210 and 0005 give 02100005.
    void add(const char* mastro, const char* codice, const char* ragsoc, const char* denominazione,
             const char* citta, const char* codfisc, const char* partitaIva, bool disattivato) {
        auto text = [](const char* value) {
            return value == nullptr ? QVariant() : QVariant(QString::fromUtf8(value));
        };
        data.db().insertRecord(
            QStringLiteral("piacon"),
            {{QStringLiteral("Mastro"), text(mastro)},
             {QStringLiteral("Codice"), text(codice)},
             {QStringLiteral("rifconto"), QString::fromUtf8(mastro) + QString::fromUtf8(codice)},
             {QStringLiteral("RagSoc"), text(ragsoc)},
             {QStringLiteral("Denominazione"), text(denominazione)},
             {QStringLiteral("Citta"), text(citta)},
             {QStringLiteral("codfisc"), text(codfisc)},
             {QStringLiteral("partitaIva"), text(partitaIva)},
             {QStringLiteral("disattivato"), disattivato}});
    }

    // The accounts listed, by the code each line hands back.
    static QStringList codes(const AccountSearchScreen& screen, bool byCode = false) {
        QStringList out;
        for (const QString& line : screen.lines()) {
            // In the normal layout the code is the last 8 characters; in the by-code layout it is
            // the first 8.
            out << (byCode ? line.left(8) : line.right(8));
        }
        return out;
    }

    // The codes listed, separated by a blank.
    std::string searchCodes(AccountSearchKind kind, AccountSearchBy by, const char* text,
                            bool contains = false) {
        // The screen opens with no text, then the options are set and search runs again; by-code
        // results are read from the start of the line.
        AccountSearchScreen screen(data.run, kind, QString());
        screen.open();
        screen.searchBy = by;
        screen.contains = contains;
        screen.findText = QString::fromUtf8(text);
        screen.search();
        return codes(screen, by == AccountSearchBy::AccountCode)
            .join(QLatin1Char(' '))
            .toStdString();
    }

    test::SchemaDatabase data;
};

TEST_F(AccountSearchTest, EachKindListsItsOwnAccountsByName) {
    const struct {
        AccountSearchKind kind;
        QString title;
        QString caption;
        QStringList codes;
    } cases[] = {
        {Customers,
         QStringLiteral("Ricerca Cliente"),
         QStringLiteral("Ragione sociale"),
         {QStringLiteral("02100005"), QStringLiteral("02100003"), QStringLiteral("02100002"),
          QStringLiteral("02100001")}},
        {Suppliers,
         QStringLiteral("Ricerca Fornitore"),
         QStringLiteral("Ragione sociale"),
         {QStringLiteral("03100001")}},
        // Plain accounts: neither master; deactivated ones stay hidden.
        {Accounts,
         QStringLiteral("Ricerca conto"),
         QStringLiteral("Descrizione conto"),
         {QStringLiteral("05010001"), QStringLiteral("06010001")}},
    };
    // Opening without text returns false and lists nothing. search then lists by name ascending
    // with the first row current; the customers leave out the deactivated 02100004.
    for (const auto& c : cases) {
        AccountSearchScreen screen(data.run, c.kind, QString());
        EXPECT_FALSE(screen.open()) << c.kind;
        EXPECT_TRUE(screen.lines().isEmpty());
        EXPECT_EQ(screen.title(), c.title);
        EXPECT_EQ(screen.descriptionCaption(), c.caption);
        EXPECT_EQ(screen.accountMode(), c.kind == Accounts);
        screen.search();
        EXPECT_EQ(codes(screen), c.codes) << c.kind;
        EXPECT_EQ(screen.currentRow(), 0);
    }
}

TEST_F(AccountSearchTest, LineLayoutsAndTheChoiceTheyHandBack) {
    // Opening must clear the stale pick, and LookupOpen stays true while the lookup lasts.
    data.run.PickedValue = QStringLiteral("stale");
    AccountSearchScreen customers(data.run, Customers, QStringLiteral("ASSOC"));
    ASSERT_TRUE(customers.open());
    EXPECT_TRUE(data.run.LookupOpen);
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    // Name, second name and city cut to 30, 30 and 20; the code at the end.
    ASSERT_EQ(customers.lines(),
              QStringList{QStringLiteral("ASSOCIAZIONE CULTURALE ENOGAST DEL LAGO                "
                                         "       CASTIGLIONE DEL LAGO02100005")});
    // choose hands back the code and the name cut to 30, ASSOCIAZIONE CULTURALE ENOGAST. It copies
    // both into run, ends the lookup and clears the lines.
    const PickResult picked = customers.choose();
    EXPECT_EQ(picked.value, QStringLiteral("02100005"));
    EXPECT_EQ(picked.description, QStringLiteral("ASSOCIAZIONE CULTURALE ENOGAST"));
    EXPECT_EQ(data.run.PickedValue.toString(), picked.value);
    EXPECT_EQ(data.run.PickedDescription, picked.description);
    EXPECT_FALSE(data.run.LookupOpen);
    EXPECT_TRUE(customers.lines().isEmpty());

    // Plain accounts show the name in 30 columns, then the code, with no second name or city.
    AccountSearchScreen accounts(data.run, Accounts, QStringLiteral("RICAVI"));
    ASSERT_TRUE(accounts.open());
    EXPECT_EQ(accounts.lines(),
              QStringList{QStringLiteral("RICAVI RISTORANTE              06010001")});

    // By code: the code first, then name and second name; the list keeps its
    // layout even when the option is changed before choosing.
    AccountSearchScreen byCode(data.run, Customers, QString());
    byCode.open();
    byCode.searchBy = AccountSearchBy::AccountCode;
    byCode.findText = QStringLiteral("02100005");
    byCode.search();
    // The code comes first, then five blanks, then the full name and second name, uncut.
    ASSERT_EQ(byCode.lines(), QStringList{QStringLiteral(
                                  "02100005     ASSOCIAZIONE CULTURALE ENOGASTRONOMICA DEL LAGO")});
    // Changing searchBy after the search does not change how choose reads the line, so the pick
    // stays 02100005.
    byCode.searchBy = AccountSearchBy::Description;
    const PickResult byCodePick = byCode.choose();
    EXPECT_EQ(byCodePick.value, QStringLiteral("02100005"));
    EXPECT_EQ(byCodePick.description, QStringLiteral("ASSOCIAZIONE CULTURALE ENOGAST"));
}

// An exact eight-character code lists that account, and 021000031 lists the whole 0210 master,
// deactivated 02100004 included. A bare master lists its accounts even outside the kind's own
// master, and 0210_ finds nothing, since _ is matched as text.
TEST_F(AccountSearchTest, ATypedCodeLongerThanEightListsTheWholeMasterByCode) {
    const struct {
        AccountSearchKind kind;
        const char* typed;
        const char* codes;
    } cases[] = {
        {Customers, "02100003", "02100003"},
        {Customers, "021000031", "02100001 02100002 02100003 02100004 02100005"},
        {Suppliers, "ROSSI FORNITURE", "03100001"},
        // A code is looked for in every master, and deactivated accounts are listed.
        {Customers, "0310", "03100001"},
        {Customers, "0601", "06010001 06010002"},
        {Customers, "0210_", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchCodes(c.kind, AccountSearchBy::AccountCode, c.typed), c.codes) << c.typed;
    }
}

// Apostrophes match as characters and case is ignored. With contains, the second name ALBERGO
// D'ORO matches too, so BIANCHI comes before D'ALESSIO. % and _ match nothing.
TEST_F(AccountSearchTest, TypedApostrophesAndWildcardsAreOnlyText) {
    const struct {
        AccountSearchBy by;
        const char* typed;
        bool contains;
        const char* codes;
    } cases[] = {
        {AccountSearchBy::Description, "D'ALESSIO", false, "02100002"},
        {AccountSearchBy::Description, "d'a", false, "02100002"},
        // The second name is searched too when the text may be anywhere.
        {AccountSearchBy::Description, "'", true, "02100003 02100002"},
        {AccountSearchBy::Description, "'", false, ""},
        {AccountSearchBy::Description, "%", true, ""},
        {AccountSearchBy::Description, "_", true, ""},
        {AccountSearchBy::City, "L'AQ", false, "02100002"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchCodes(Customers, c.by, c.typed, c.contains), c.codes) << c.typed;
    }
}

// Without contains the name must begin with the text; with it, ssi finds ROSSI and D'ALESSIO. The
// tax number matches codfisc or partitaIva: 0123456789 begins 0003's codfisc and 0002's
// partitaIva, and lower-case rssmra finds 0001.
TEST_F(AccountSearchTest, BeginsWithContainsCityAndTaxNumber) {
    const struct {
        AccountSearchKind kind;
        AccountSearchBy by;
        const char* typed;
        bool contains;
        const char* codes;
    } cases[] = {
        {Customers, AccountSearchBy::Description, "ROSSI", false, "02100001"},
        {Customers, AccountSearchBy::Description, "SSI", false, ""},
        {Customers, AccountSearchBy::Description, "ssi", true, "02100002 02100001"},
        {Customers, AccountSearchBy::Description, "LAGO", true, "02100005"},
        // Without contains the second name is not searched.
        {Customers, AccountSearchBy::Description, "TRATT", false, ""},
        {Suppliers, AccountSearchBy::Description, "ROSSI", false, "03100001"},
        {Accounts, AccountSearchBy::Description, "STORANTE", true, "06010001"},
        {Accounts, AccountSearchBy::Description, "ROSSI", true, ""},
        // City and tax number always begin with the text; contains is ignored.
        {Customers, AccountSearchBy::City, "ROMA", false, "02100001"},
        {Customers, AccountSearchBy::City, "OMA", true, ""},
        {Suppliers, AccountSearchBy::City, "ROMA", false, "03100001"},
        {Customers, AccountSearchBy::TaxNumber, "0123456789", false, "02100003 02100002"},
        {Customers, AccountSearchBy::TaxNumber, "rssmra", false, "02100001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchCodes(c.kind, c.by, c.typed, c.contains), c.codes)
            << c.kind << " " << c.typed;
    }
}

TEST_F(AccountSearchTest, WithoutFiscalCodeAndDeactivatedFilters) {
    AccountSearchScreen screen(data.run, Customers, QString());
    screen.open();
    screen.withoutFiscalCode = true;
    screen.search();
    // An 11-character fiscal code counts; an empty or missing one does not.
    EXPECT_EQ(codes(screen), (QStringList{QStringLiteral("02100005"), QStringLiteral("02100002")}));
    screen.withoutFiscalCode = false;
    // showDeactivated brings back 02100004, listed after 02100001 by name.
    screen.showDeactivated = true;
    screen.searchBy = AccountSearchBy::City;
    screen.findText = QStringLiteral("ROMA");
    screen.search();
    EXPECT_EQ(codes(screen), (QStringList{QStringLiteral("02100001"), QStringLiteral("02100004")}));
}

// Each case sets PARintero5 and whether a FINDCLIXDES row exists, then reads contains after open.
// With 7 it is ticked for customers and suppliers but not plain accounts; 6 for suppliers and 0
// for customers leave it off; the FINDCLIXDES row ticks it for accounts.
TEST_F(AccountSearchTest, TheInstallationTicksTheContainsOption) {
    const struct {
        int PARintero5;
        bool findByDescription;
        AccountSearchKind kind;
        bool contains;
    } cases[] = {
        {0, false, Customers, false}, {7, false, Customers, true},  {7, false, Suppliers, true},
        {7, false, Accounts, false},  {6, false, Suppliers, false}, {0, true, Accounts, true},
    };
    for (const auto& c : cases) {
        data.run.parameters.PARintero5 = c.PARintero5;
        // Configurazione is emptied each round so a row from an earlier case cannot carry over.
        data.db().execute(QStringLiteral("DELETE FROM Configurazione"));
        if (c.findByDescription) {
            data.db().insertRecord(QStringLiteral("Configurazione"),
                                   {{QStringLiteral("COMANDO"), QStringLiteral("FINDCLIXDES")}});
        }
        AccountSearchScreen screen(data.run, c.kind, QStringLiteral("STORANTE"));
        screen.open();
        EXPECT_EQ(screen.contains, c.contains) << c.PARintero5 << " " << c.kind;
        // The search that runs on opening already looks anywhere in the name.
        EXPECT_EQ(screen.lines().size(), c.kind == Accounts && c.contains ? 1 : 0);
    }
}

// Cancelling after a successful open hands back an empty value and ends the lookup. A text that
// matches nothing leaves currentRow at -1, and choosing then also gives an empty value.
TEST_F(AccountSearchTest, CancellingOrChoosingNothingLeavesNoValue) {
    AccountSearchScreen screen(data.run, Customers, QStringLiteral("ROSSI"));
    ASSERT_TRUE(screen.open());
    ASSERT_EQ(screen.lines().size(), 1);
    EXPECT_EQ(screen.cancel().value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);
    EXPECT_TRUE(screen.lines().isEmpty());

    AccountSearchScreen nothing(data.run, Customers, QStringLiteral("ZZZ"));
    nothing.open();
    EXPECT_EQ(nothing.currentRow(), -1);
    EXPECT_EQ(nothing.choose().value, QString());
    EXPECT_TRUE(data.run.PickedValue.toString().isEmpty());
    EXPECT_FALSE(data.run.LookupOpen);
}

} // namespace
} // namespace velmora
