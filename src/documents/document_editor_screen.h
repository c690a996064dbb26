#pragma once

#include "documents/document_posting_store.h"
#include "documents/document_sources_store.h"
#include "documents/document_totals.h"
#include "documents/fiscal_exchange.h"
#include "shared_windows/document_editor_request.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <utility>

namespace velmora {

class Database;
struct RunContext;

// "Gestione documenti": one sales document composed from a bill, a booking,
// the service notes of a period or by hand, its lines in the work table of
// the temporary database, its totals and VAT breakdown, and its save
// (numbering, checks, posting, printing).
class DocumentEditorScreen {
public:
    enum class Mode { Idle, Adding, Editing };
    enum class Field {
        None,
        Type,
        Number,
        Date,
        Covers,
        CoverPrice,
        Customer,
        Payment,
        Reference,
        Discount,
        ServicePercent,
        FromDate,
        ToDate,
        LineCode,
        LineQuantity,
        LinePrice,
    };

    explicit DocumentEditorScreen(RunContext& run);
    ~DocumentEditorScreen();

    // Opens as the caller asks; a new document preselects the payment chosen
    // on the bill, cash otherwise. False when there is nothing to show (the
    // operator was told): the screen closes.
    bool open(const DocumentEditorRequest& request);

    QString title() const;       // "Gestione documenti - " and the type's description
    QString typeCaption() const; // "Inserimento - ..." or "Variazione "
    documents::Origin origin() const { return origin_; }
    bool isHotel() const { return origin_ == documents::Origin::Hotel; }
    QString coversCaption() const; // "Coperti:" or "Giorni"

    // --- Header: the texts the operator types.
    struct HeaderTexts {
        QString number;
        QString date;
        QString time;
        QString covers;
        QString coverPrice;
        QString customer;
        QString reference;
        QString description;
        QString discount;
        QString servicePercent;
        QString fromDate;
        QString toDate;
        QString heading[3];
        bool operator==(const HeaderTexts&) const = default;
    };
    HeaderTexts head;
    const QStringList& types() const { return types_; }
    // The types as the list shows them: code and description.
    const QStringList& typeChoices() const { return typeChoices_; }
    int typeIndex = 0;
    QString type() const { return types_.value(typeIndex); }
    // "code|description" entries.
    QStringList paymentEntries() const;
    int paymentIndex = -1;
    bool inserting = true;
    bool manual = false;
    bool secondaryReport = false;
    // "Stampa su PrintF (COM1)": the receipt goes to the fiscal register on saving.
    bool fiscalPrint = false;
    // The box is there only for a receipt when the register's driver file is on disk.
    bool fiscalOffered() const { return fiscalOffered_; }
    // Cleared and disabled when the date comes before the register's start.
    bool fiscalEnabled() const { return fiscalEnabled_ && !locked_; }
    // After a receipt was sent to the register the screen closes.
    bool closeRequested() const { return closeRequested_; }

    // Shown, not edited.
    int sourceId() const { return sourceId_; }
    const QString& hall() const { return hall_; }
    const QString& table() const { return table_; }
    const QString& room() const { return room_; }
    QString stayText() const; // "dal ... al ..." of a booking
    int guestId() const { return guestId_; }
    const QString& reference() const { return reference_; }
    QString customerText() const; // name, address, town, VAT number, tax code
    const QString& fiscalReceipt() const { return fiscalReceipt_; }
    // A receipt the fiscal printer has printed cannot change.
    bool locked() const { return locked_; }
    bool deferredInvoice() const { return type() == QLatin1String("FD"); }

    // Leaving a field: the type proposes its number, the customer fills its
    // data, covers, cover price, discount and service recompute the totals
    // (the discount and the service also go back to the bill).
    void fieldLeft(Field field);
    // The account search for the customer.
    void pickCustomer();

    // --- Totals
    const documents::DocumentTotals& totals() const { return totals_; }

    // --- Lines
    const QList<documents::WorkLine>& lines() const { return lines_; }
    int currentRow() const { return current_; }
    void moveTo(int row);

    // The line editor's texts. Leaving the code (or ticking the half
    // portion) looks its article up: description and price.
    QString lineCode;
    QString lineDescription;
    QString lineQuantity;
    QString linePrice;
    bool lineHalfPortion = false;
    QString lineTotalText() const;

    Mode mode() const { return mode_; }
    bool canAdd() const { return mode_ == Mode::Idle && !locked_ && !saving_; }
    bool canModify() const { return canAdd() && current_ >= 0; }
    bool canSaveLine() const { return mode_ != Mode::Idle; }
    bool canDelete() const { return canModify(); }
    bool canSave() const { return mode_ == Mode::Idle && !locked_ && !saving_; }
    QString addCaption() const;    // "&Aggiungi" or "&Annulla"
    QString modifyCaption() const; // "&Modifica" or "&Annulla"
    void add();
    void modify();
    // "&Registra": the line into the work table; false when refused.
    bool saveLine();
    void deleteLine();
    // "&Trova": the dish search for the line's code.
    void findArticle();
    // "&Uscita": true when the work lines are gone and the screen closes:
    // asked first, unless nothing changed since the last save.
    bool exit();
    // The menu entry that saves, as F12 does.
    static QString saveMenuCaption() { return QStringLiteral("Registra [F12]"); }

    // "Genera da prestazioni de periodo:": the deferred invoice's lines from
    // the customer's service notes of the period.
    void generateFromServiceNotes();

    // "Salva Doc" (F12): numbering, checks, posting in one transaction, then
    // printing. False when nothing was saved.
    bool save();
    // Which field the operator is sent to after a refusal.
    Field focus() const { return focus_; }
    // The same, once: the window moves the focus and forgets it.
    Field takeFocusRequest() { return std::exchange(focus_, Field::None); }

private:
    bool openBill(int billId, bool fixedMenu, const QString& presetType);
    bool openBooking(int bookingId);
    bool openSaved(const QString& reference);
    void openManual(const QString& type);
    bool alreadyIssued(bool booking, int id);
    void setTypes(const QStringList& types, const QString& preset);
    void proposeNumber();
    void fillCustomer();
    void selectPayment(const QString& code);
    void composeLines(const QList<documents::WorkLine>& lines);
    void reloadLines();
    void recompute();
    void showLine(int row);
    void clearLineEditor();
    void lookUpLineArticle();
    void writeBackToBill(Field field);
    Database& temp();
    QString defaultVat() const;
    QString fixedMenuCode() const;
    QString typeDescription() const;
    // A lump sum ("FO") or the fixed menu: the price is the line's amount.
    bool wholeAmount(const QString& code, const QString& unit) const;
    bool dateInYear(const QString& text) const;
    // What the operator can change, as it stands: compared with the state of
    // the last save, it tells whether anything is unsaved.
    struct Snapshot {
        HeaderTexts head;
        int typeIndex = 0;
        int paymentIndex = -1;
        QList<documents::WorkLine> lines;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    void tell(const QString& message, const QString& title);
    bool checksPass(Decimal discount, bool toRegister);
    documents::DocumentToPost toPost(Decimal discount) const;
    void offerFiscalPrinter();
    bool fiscalEligible() const;
    // A receipt in flight: what the operator said of it; nothing when the
    // save must stop (printed after all, or still unknown).
    enum class InFlightOutcome { None, SaidNotPrinted };
    std::optional<InFlightOutcome> settleInFlight();
    void sendToRegister(bool saidNotPrinted);

    RunContext& run_;
    std::unique_ptr<Database> temp_;
    documents::Origin origin_ = documents::Origin::Restaurant;
    QStringList types_;
    QStringList typeChoices_;
    QList<documents::PaymentChoice> payments_;
    int sourceId_ = 0;
    QString hall_;
    QString table_;
    QString room_;
    QDate arrival_;
    QDate lastNight_;
    int guestId_ = 0;
    QString reference_;
    QString fiscalReceipt_;
    bool locked_ = false;
    bool saving_ = false;
    std::optional<documents::Customer> customer_;
    QString proposedNumber_;
    documents::DocumentTotals totals_;
    QHash<QString, documents::VatRate> rates_;
    QList<documents::WorkLine> lines_;
    int current_ = -1;
    Mode mode_ = Mode::Idle;
    Field focus_ = Field::None;
    QString storedDiscount_;
    QString storedService_;
    // The bill's discount that the document does not show in its Sconto
    // (a fixed menu has it in its line's price): the bill keeps it.
    Decimal billDiscountAside_;
    // The saved document as it was read (or last written here): a save goes
    // only over that very document.
    documents::SavedDocument asRead_;
    // The line's quantity and price as shown when it was opened for editing.
    QString shownQuantity_;
    QString shownPrice_;
    QString lineUnit_; // the unit of the line being entered
    // Read once: the fixed-menu article and the types' descriptions.
    mutable std::optional<QString> fixedMenu_;
    mutable QHash<QString, QString> typeDescriptions_;
    std::optional<fiscal::Settings> fiscal_;
    bool fiscalOffered_ = false;
    bool fiscalEnabled_ = true;
    bool closeRequested_ = false;
    std::optional<Snapshot> lastSaved_;
};

} // namespace velmora
