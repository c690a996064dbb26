#pragma once

#include "documents/document_search_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class FileOpener;
struct RunContext;

// "Elenco Fatture e Ricevute fiscali emesse": the documents of one type in a
// period of the working year with their totals, and the commands on the
// selected one. The list is read a page at a time.
class DocumentSearchScreen {
public:
    static constexpr int kPageSize = 500;
    // The period choice that leaves the dates to the operator.
    static constexpr int kFreePeriod = 4;

    explicit DocumentSearchScreen(RunContext& run);

    static QString title() { return QStringLiteral("Elenco Fatture e Ricevute fiscali emesse"); }
    // The seven types, in the list's order; the code is the first two characters.
    static QStringList typeChoices();
    // The four quarters, then the free period.
    static QStringList periodChoices();

    // What the operator sets. No type chosen (-1) lists nothing.
    int typeIndex = -1;
    QString fromDate; // "dd/mm/yyyy"
    QString toDate;
    QString customer;

    // The type code of the choice; "XX" when none is chosen.
    QString type() const;

    // Choosing a period: a quarter sets both dates in the working year.
    void choosePeriod(int index);
    int periodIndex() const { return periodIndex_; }
    // The dates are typed only in the free period.
    bool datesEditable() const { return periodIndex_ == kFreePeriod; }

    // Leaving a date: completed, or false with a message.
    bool fromDateLeft() { return dateLeft(fromDate); }
    bool toDateLeft() { return dateLeft(toDate); }
    // Leaving the customer: the list filled again, the customer's company
    // name shown (as at every extraction).
    void customerLeft();
    const QString& customerName() const { return customerName_; }
    // The account search from the customer field's text, then as leaving it.
    void searchCustomer();

    // "Estrai": the first page of the list and the totals. False when a date
    // is not valid (the operator was told).
    bool extract();
    const QList<DocumentListRow>& rows() const { return rows_; }
    bool hasMore() const { return hasMore_; }
    // The next page, after the rows listed.
    void more();
    const DocumentTotals& totals() const { return totals_; }
    // The totals as they show under the list ("###,##0.00").
    static QString totalText(const Decimal& value);

    // The grid's current row; -1 for none.
    void select(int row);
    int currentRow() const { return current_; }

    void open();           // the selected document in the editor
    void newDocument();    // a new manual document of the chosen type
    void print();          // the selected document with its type's layout
    void editReferences(); // the references of the selected document
    void remove();         // deletes the selected document, after its password
    // "Fattura elettronica": writes the selected invoice's file (again, with
    // the same progressive and name, when it was written before).
    void writeElectronicInvoice();
    // "Apri cartella": the folder of the electronic invoices' files.
    void openInvoiceFolder();
    // "Copia di cortesia": the selected invoice as its electronic file tells it, printed.
    void printCourtesyCopy();
    // What opens the folder; none: the folder is only named.
    void setFileOpener(FileOpener* opener) { opener_ = opener; }

private:
    bool dateLeft(QString& field);
    std::optional<DocumentFilter> filter();
    void fill(const DocumentFilter& filter);
    // The selected row when it names a document; otherwise the operator is told.
    const DocumentListRow* selected();
    // Lists again, staying on the document of the reference when it is still listed.
    void refill(const QString& stayOn);
    bool refused(std::optional<document_search::Deletion> reason);

    RunContext& run_;
    FileOpener* opener_ = nullptr;
    int periodIndex_ = kFreePeriod;
    QString customerName_;
    QString namedCustomer_; // the customer whose name customerName_ is
    DocumentFilter listed_;
    QList<DocumentListRow> rows_;
    bool hasMore_ = false;
    DocumentTotals totals_;
    int current_ = -1;
};

} // namespace velmora
