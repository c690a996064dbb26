#pragma once

#include "dishes/article_store.h"
#include "restaurant/bill_lines.h"
#include "restaurant/bill_printing.h"
#include "restaurant/bill_store.h"
#include "restaurant/bill_totals.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct RunContext;

// Opens "Gestione conto" on a bill.
struct BillRequest {
    static constexpr const char* kScreenName = "Gestione conto";
    int id = 0;
    bool operator==(const BillRequest&) const = default;
};

// "Gestione conto id: N": one bill's header, its lines by course and the
// line editor. A bill with a document, charged to a room or pre-billed is
// read-only; the screen is left only through "&Uscita", which stores the
// bill's state and totals.
class BillScreen {
public:
    enum class Mode { Idle, Adding, Editing };
    enum class Field {
        None,
        Code,
        Description,
        Course,
        Quantity,
        HalfPortion,
        Price,
        Notes,
        Weight,
        SaveCommand,
        AddCommand,
        // The header.
        Covers,
        Hours,
        Minutes,
        Reference,
        BillNotes,
        Customer,
        Room,
        CoverPrice,
        ServicePercent,
        Discount,
        HeaderSaveCommand,
    };
    static constexpr int kMaxGrams = 9999;
    static constexpr int kMaxQuantity = 9999;

    explicit BillScreen(RunContext& run);

    // Loads the bill whose id the board handed over, with its lines. False
    // when there is none (the operator was told): the screen closes.
    bool open(const QString& idText);
    int id() const { return header_.id; }
    QString title() const;

    // --- Header (shown; edited with the totals)
    const BillHeader& header() const { return header_; }
    QString hours() const { return header_.orario.left(2); }
    QString minutes() const { return header_.orario.mid(3, 2); }
    QString mealCaption() const; // "Pranzo" or "Cena"
    const QString& customerName() const { return customerName_; }
    const QString& guestName() const { return guestName_; }
    const QString& guestAddress() const { return guestAddress_; }
    const QString& guestPhones() const { return guestPhones_; }
    // The bill's room, or the room of its booking.
    const QString& room() const { return room_; }
    // The state shown, as rifdoc stores it ("" for an open bill).
    QString stateLabel() const { return billstate::toStored(state_, document_); }
    bool readOnly() const { return state_ != BillState::Open; }
    // Ticking the test box: refused when the bill already has its document.
    bool setTestFlag(bool on);

    // --- Header edit: "Modifica" unlocks the header, "Salva" writes it.
    // The texts the operator types; they show the stored header while locked.
    struct HeaderTexts {
        QString covers;
        QString hours;
        QString minutes;
        QString reference;
        QString notes;
        QString customer;
        QString room;
        QString coverPrice;
        QString servicePercent;
        QString discount;
    };
    HeaderTexts head;
    bool headerEditable() const { return headerEditing_; }
    bool canModifyHeader() const;
    bool canSave() const { return headerEditing_; }
    void modifyHeader();
    // "Salva": the checks, then the header and its totals in one write. False
    // when a check refused (the operator was told, nothing written).
    bool save();
    // Drops what was typed and locks the header again; the service
    // percentage and the discount keep what their fields stored.
    void cancelHeader();
    // Leaving any field, of the header or of the line editor. The header:
    // covers and cover price recompute the totals; the service percentage
    // and the discount are stored at once; the room must exist. The line:
    // the code looks its dish up, the quantity and the weight price it.
    void fieldLeft(Field field);
    // The account search for the customer code.
    void pickCustomer();

    // --- The hotel booking the bill is tied to.
    // "Prenotazione albergo:": the booking's id, "" when there is none.
    QString bookingCaption() const;
    // The room button while the header is open: the bookings current on the
    // bill's day; the one chosen and its room are stored by "Salva".
    bool canChooseBooking() const { return headerEditing_; }
    void chooseBooking();
    // "Disassocia Camera": while the header is open the booking and the room
    // are emptied for "Salva"; a bill tied to a booking or charged to it is
    // untied at once, its charge row taken out of the booking with it, unless
    // the booking already has its document.
    // "Addebita in camera": in one command, the booking chosen (when the bill
    // has none yet) and stored with its room, then the room charge with its
    // question.
    bool canChargeRoom() const;
    void chargeRoom();
    bool canDetachRoom() const;
    void detachRoom();

    // --- Totals
    // Live: the covers and cover price being edited count before they are saved.
    bills::BillTotals totals() const;
    // The discount as shown: empty when there is none.
    QString discountText() const;
    // The service percentage as shown ("10", "12,5").
    QString servicePercentText() const;

    // --- Closing the bill: the document command.
    // The document types of the settings; the second one is preselected.
    const QStringList& documentTypes() const { return documentTypes_; }
    // The same, each shown with its description ("F1 - FATTURA RISTORANTE").
    const QStringList& documentTypeLabels() const { return documentTypeLabels_; }
    int documentType = -1;  // the entry chosen
    bool fixedMenu = false; // "A menù fisso": one fixed-menu line on the document
    bool canIssueDocument() const;
    // "Ricev./Fatt./Add.": the room charge of a bill tied to a booking, or the
    // document editor; the bill's state changes only when either really
    // wrote its charge or document.
    void issueDocument();
    // The payment buttons ("CONT | CONTANTI", ...): the code before "|" is
    // the payment. A bill with its document says so; otherwise the button
    // closes the bill as the document command does, its payment chosen.
    static QStringList paymentButtons();
    bool canPay() const {
        return loaded_ && mode_ == Mode::Idle && !headerEditing_ && levelAllowsChanges();
    }
    void payWith(const QString& button);

    // --- Lines
    BillLines& lines() { return lines_; }
    const BillLines& lines() const { return lines_; }
    int currentRow() const { return current_; }
    // Browsing: shows the line in the editor.
    void moveTo(int row);

    // --- Line editor: the texts the operator types.
    QString code;
    QString description;
    QString quantity;
    QString price;
    QString notes;
    QString weight;
    int course = 1; // 1..9
    bool halfPortion = false;
    bool weightEnabled() const { return weightEnabled_; }

    // --- Commands
    Mode mode() const { return mode_; }
    bool canAdd() const;
    bool canModify() const;
    bool canSaveLine() const { return mode_ != Mode::Idle; }
    bool canDelete() const;
    bool canExit() const { return mode_ == Mode::Idle && !headerEditing_; }
    bool listEnabled() const { return mode_ == Mode::Idle; }
    bool editorEnabled() const { return mode_ != Mode::Idle; }
    QString deleteCaption() const;

    void add();
    void modify();
    // "&Registra": the checks in order, then the line and the bill's totals.
    bool saveLine();
    // "&Elimina" while browsing, "&Annulla" while adding or editing.
    void deleteOrCancel();
    // "&Uscita": stores the bill's state and totals.
    void exit();

    // Ticking the half portion prices the dish again.
    void halfPortionChanged(bool on);
    // The dish search, from the code typed so far.
    void pickDish();

    // --- Printing: the print options, the kitchen ticket and the pre-bill.
    BillPrinting& printing() { return printing_; }
    bool canPrint() const { return loaded_ && mode_ == Mode::Idle; }
    bool canPreBill() const;
    // "S&tampa": the selected option.
    void print();
    // "Preconto": printed, then closed for service.
    void preBill();

    // --- The bill and its table: "Sposta conto" to another table of the
    // hall (joining the open bill there, which closes this screen), "Dividi
    // conto" some lines and covers to a new bill of the table.
    bool canMoveOrSplit() const { return canPay() && !readOnly(); }
    void moveToTable();
    void split();

    // The field a rule wants the focus on; reading it clears it.
    Field takeFocusRequest();
    // The bill vanished under the screen (another workstation deleted it).
    bool closeRequested() const { return closeRequested_; }

private:
    // The bill's state as the database has it now.
    void readState();
    void showHeaderCaptions();
    // Reads the header and the lines again, keeping the line with that id current.
    void reload(int currentLineId);
    void showLine(int row);
    void clearEditor();
    void lookUpDish();
    void billGone();
    // Another workstation closed the bill: told, read again, read-only.
    void billClosedMeanwhile(const QString& whatWasNotDone);
    bool refuse(Field field);
    bool levelAllowsChanges() const;
    void showHeaderTexts();
    std::optional<int> typedCovers() const;
    std::optional<Decimal> typedCoverPrice() const;
    bool headerRefused(const QString& message, Field field);
    void headerFieldLeft(Field field);
    void codeLeft();
    void quantityLeft();
    void weightLeft();
    void priceLeft();
    void descriptionLeft();
    void notesLeft();
    void servicePercentLeft();
    void discountLeft();
    bool roomLeft();
    void chargeToRoom();
    // The bill's document, told when there is one; "" otherwise.
    QString tellIssuedDocument();
    // The booking picker on the bill's day: the booking chosen, 0 for none.
    int pickBooking();
    void openDocumentEditor();
    void newState(BillState state, const QString& document = QString());
    void afterMoveOrSplit();

    RunContext& run_;
    BillPrinting printing_;
    BillHeader header_;
    BillLines lines_;
    int current_ = -1;
    Mode mode_ = Mode::Idle;
    bool loaded_ = false;
    bool closeRequested_ = false;
    bool headerEditing_ = false;
    QStringList documentTypes_;
    QStringList documentTypeLabels_;
    BillState state_ = BillState::Open;
    QString document_; // the reference, while documented
    QString customerName_;
    QString guestName_;
    QString guestAddress_;
    QString guestPhones_;
    QString room_;
    QString payment_; // chosen by a payment button for the document

    std::optional<ArticleValues> dish_; // the dish of the code looked up
    QString lookedUp_;                  // the code the editor's dish belongs to
    QString weighed_;                   // the weight the price was computed from
    bool weightEnabled_ = false;
    std::optional<BillLine> asRead_; // the line being edited, as read
    Field focus_ = Field::None;
};

} // namespace velmora
