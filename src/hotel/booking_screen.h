#pragma once

#include "frame/decimal.h"
#include "frame/dialogs.h"
#include "hotel/booking_store.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct RunContext;

// Opens "Gestione Prenotazione" on a booking, or on a new one preset with a
// room and a day; hands back "id", the booking saved.
struct BookingRequest {
    static constexpr const char* kScreenName = "Gestione Prenotazione";
    int id = 0;     // 0: a new booking
    QString room{}; // a new booking's room and arrival ("dd/mm/yyyy")
    QString date{};
    bool operator==(const BookingRequest&) const = default;
};

// "Gestione Prenotazione": one booking of a room for a run of nights. A new
// booking closes the screen once saved; a saved one is shown, changed after
// "&Modifica", deleted with the confirmation word, pre-billed with "Conto"
// and handed to the document editor. A booking with a document is shown only.
class BookingScreen {
public:
    enum class Mode { New, View, Editing };
    enum class Field {
        None,
        Arrival,
        Nights,
        Room,
        RoomType,
        Guest,
        Company,
        Reference,
        Note,
        Note2,
        Price,
        Discount,
    };

    explicit BookingScreen(RunContext& run);

    static QString title() { return QStringLiteral("Gestione Prenotazione"); }
    static QStringList boardList();

    // A new booking, with the room and first night the caller proposes.
    void openNew(const QString& room = {}, const QString& arrival = {});
    // A saved booking. One no longer there (deleted by another workstation)
    // is told and leaves the fields empty: false. An issued document is told
    // unless tellDocument is false; its label shows it anyway.
    bool open(int id, bool tellDocument = true);

    // --- What the operator types
    QString arrival; // "dd/mm/yyyy"
    QString nights;
    QString room;
    int posti = 0; // the room type's position in the list
    QString guestId;
    QString company;
    QString reference;
    QString note;
    QString note2;
    QString price;
    QString discount;
    int board = 0;     // 0 none, 1 half, 2 full
    int guestType = 0; // the own guest's entry of hotel::headTypes()
    int exemption = 0; // the own guest's tourist tax exemption: its entry of exemptionEntries()
    bool toConfirm = false;
    bool test = false;
    bool arrived = false;
    bool notReady = false;

    // --- Shown
    QString idCaption() const { return id_ > 0 ? QString::number(id_) : QString(); }
    int id() const { return id_; }
    const QString& lastNight() const { return lastNight_; }
    const QString& departure() const { return departure_; }
    const QString& guestName() const { return guestName_; }
    const QString& guestAddress() const { return guestAddress_; }
    const QString& guestPhones() const { return guestPhones_; }
    const QString& guestBand() const { return guestBand_; }
    const QString& companyName() const { return companyName_; }
    QString chargesText() const;
    QString totalText() const;
    // The tourist tax the stay's guests owe, collected with the stay's bill.
    QString touristTaxText() const;
    // "" (none), then "CODE - reason" for each exemption reason.
    const QStringList& exemptionEntries() const { return exemptions_; }
    const QString& documentLabel() const { return documentLabel_; }
    // What the window shows in its status line ("" for nothing): the price
    // just computed for the guest or the room type.
    const QString& notice() const { return notice_; }
    // The room was proposed by the caller and stays.
    bool roomLocked() const { return roomLocked_; }

    // --- Commands
    Mode mode() const { return mode_; }
    bool fieldsEnabled() const { return mode_ != Mode::View; }
    bool canAdd() const { return mode_ == Mode::View; }
    bool canModify() const { return mode_ == Mode::View && id_ > 0 && !documented_; }
    bool canSave() const { return mode_ != Mode::View && !documented_; }
    bool canDelete() const { return mode_ != Mode::View || (id_ > 0 && !documented_); }
    bool canExit() const { return mode_ == Mode::View; }
    // Charges, guests, bill and document: a saved booking being shown.
    bool canCharges() const { return mode_ == Mode::View && id_ > 0 && !documented_; }
    bool canGuests() const { return mode_ == Mode::View && id_ > 0; }
    bool canBill() const { return canCharges(); }
    bool canDocument() const { return canCharges(); }
    QString deleteCaption() const;

    // Leaving a field: dates, room, guest, company, amounts.
    void fieldLeft(Field field);
    // A room type chosen in the list.
    void roomTypeChosen(int position);
    // An exemption chosen for the own guest: the tax follows.
    void exemptionChosen(int entry);

    void add();
    void modify();
    // "&Registra": checks, the room's occupation, then the row.
    bool save();
    // "&Annulla" while editing, "&Cancella" while showing a saved booking.
    void deleteOrCancel();
    void charges();
    void guests();
    // "Conto": the pre-bill, which closes the booking for price changes.
    void bill();
    void document();
    // The guest search, and F5: a new guest from the registry.
    void pickGuest();
    void newGuest();
    void pickCompany();

    // The field a check wants the focus on; reading it clears it.
    Field takeFocusRequest();
    // The screen is done (a new booking saved, a booking deleted).
    bool closeRequested() const { return closeRequested_; }
    // The id the screen hands back: the booking saved or shown.
    int resultId() const { return resultId_; }

private:
    void show(const Booking& b);
    void clearFields();
    void datesChanged();
    void roomLeft();
    void guestLeft(bool recomputePrice);
    void showGuest(int id, bool recomputePrice);
    void clearGuest();
    void recomputePrice();
    void computeTotals();
    void checkDocument(bool tell);
    bool priceGiven();
    bool refuse(const QString& message, const QString& title, Field focus);
    std::optional<Booking> fromFields();
    QString heading() const;
    bool datesComplete();

    RunContext& run_;
    Mode mode_ = Mode::New;
    int id_ = 0;
    bool documented_ = false;
    bool roomLocked_ = false;
    bool closeRequested_ = false;
    int resultId_ = 0;
    int shownGuest_ = 0;
    QString lastNight_;
    QString departure_;
    QString guestName_;
    QString guestAddress_;
    QString guestPhones_;
    QString guestBand_;
    QString companyName_;
    QString documentLabel_;
    QString notice_;
    Decimal charges_;
    Decimal total_;
    Decimal touristTax_;
    QStringList exemptions_;
    BookingStatus status_ = BookingStatus::Open;
    Field focus_ = Field::None;
};

} // namespace velmora
