#pragma once

#include "frame/lookup_kinds.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The pickers other screens open to turn a fragment into a code.
enum class PickerKind {
    CodeLookup,    // one row of a code table, by lookup kind
    AccountSearch, // a customer, supplier or ledger account
    DishSearch,    // a dish
    TownSearch,    // a town of the municipalities' list: "town|province|postcode"
};

// What a screen asks the dialogs port to pick.
struct PickRequest {
    PickRequest() = default;
    // A picker by its kind: the code lookup of a table (argument and title for
    // the kinds that take them), or the dish search from a starting text.
    PickRequest(PickerKind picker, LookupKind lookup, QString lookupArgument = {},
                QString callerTitle = {})
        : kind(picker), lookupKind(lookup), argument(std::move(lookupArgument)),
          title(std::move(callerTitle)) {}
    PickRequest(PickerKind picker, QString startText)
        : kind(picker), argument(std::move(startText)) {}
    // The account search over one kind of accounts, from a starting text.
    PickRequest(AccountSearchKind accounts, QString startText = {})
        : kind(PickerKind::AccountSearch), accountKind(accounts), argument(std::move(startText)) {}

    PickerKind kind = PickerKind::CodeLookup;
    LookupKind lookupKind = LookupKind::None;                     // the code lookup's table
    AccountSearchKind accountKind = AccountSearchKind::Customers; // the account search's accounts
    QString argument; // the code lookup's argument, or the initial search text
    QString title;    // the caller's title, where the kind takes one
};

// What a picker hands back; an empty value means nothing was chosen.
struct PickResult {
    QString value;
    QString description;
};

// The screens one screen opens over another, modally.
enum class ScreenKind {
    CodeTable,      // params: "mode" (halls, tables, waiters), "hall" for the tables
    TableGenerator, // params: "hall"
    DishEditor,     // params: "code", the dish to show first (may be empty)
    OpenBill,       // "Apri Conto"; params: "hall"; hands back "id", the new bill (also in
                    // PickedText)
    Bill,           // "Gestione conto"; params: "id", the bill
    GuestSearch,    // the guest search; params: "text", what to look for first; hands back "id"
    GuestRegistry,  // the guest registry; params: "id", the guest to show (absent: a new one,
                    // or the list as it is with "browse" true); hands back "id", the guest
                    // saved or shown last
    Booking,        // "Gestione Prenotazione"; params: "id" (absent: a new booking), "room" and
                    // "date" to preset a new one; hands back "id"
    BookingGuests,  // the further guests of a booking; params: "booking"
    BookingCharges, // the charges of a booking; params: "booking"; hands back "total"
    DocumentEditor, // the document editor; params: "mode" ("N", "NF", "NA", "LOAD", "LOA2"), "id"
                    // the bill or booking, "type" the document type chosen (may be empty),
                    // "manual" true for an empty manual document of "type" (mode "N"),
                    // "reference" the saved document to open (LOAD, LOA2); hands back
                    // "reference", the document saved
    BookingPicker,  // the bookings a bill of a day can be charged to; params: "date"
                    // ("dd/mm/yyyy", also in PickedText); hands back "id", the booking
                    // chosen (also in PickedValue), absent when none
    DishList,       // the dishes' price list, by category and groups
    RestaurantSummary,  // "Riepilogo totali conti": the takings the board's totals left
    RoomsSummary,       // "Riepilogo totali camere": the totals the hotel situation left
    DocumentReferences, // the reference data of a saved document; params: "reference"
    DayPicker,          // "Seleziona Giorno"; hands back "date", the day chosen ("dd/mm/yyyy", also
                        // in PickedText), empty when closed without one
};

// A screen to open, with everything it needs as explicit parameters.
struct ScreenRequest {
    ScreenKind kind = ScreenKind::CodeTable;
    QVariantMap params;
};

// What the screen hands back when it closes.
struct ScreenResult {
    bool accepted = false;
    QVariantMap values;
};

// How a wait for something outside the program ended.
enum class WaitEnd { Done, Cancelled, TimedOut };

// How screen models talk to the operator. The program answers with real Qt
// dialogs; tests answer from a script and record every message.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void tell(const QString& message, const QString& title,
                      MessageIcon icon = MessageIcon::None) = 0;
    // Yes/No question; returns true for Yes.
    virtual bool ask(const QString& question, const QString& title, bool defaultYes) = 0;
    // Input box; std::nullopt when cancelled.
    virtual std::optional<QString> prompt(const QString& question, const QString& title,
                                          const QString& initial = {}) = 0;
    // File chooser; empty when cancelled. filters like "Eseguibili (*.exe)".
    virtual QString chooseFile(const QString& title, const QString& startDir,
                               const QString& filters) = 0;
    // Opens a picker modally and returns its choice.
    virtual PickResult pick(const PickRequest& request) = 0;
    // Opens another screen modally and waits until it is closed.
    virtual ScreenResult openScreen(const ScreenRequest& request) = 0;
    // Waits until `done` says yes (asked every `pollMs`), the operator
    // cancels ("Annulla") or `timeoutMs` pass, showing the message meanwhile;
    // the program keeps answering. Without an operator it only waits.
    virtual WaitEnd waitUntil(const QString& message, const QString& title,
                              const std::function<bool()>& done, int timeoutMs, int pollMs);
};

} // namespace velmora
