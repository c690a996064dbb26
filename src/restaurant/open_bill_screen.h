#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

namespace velmora {

struct RunContext;

// Opens "Apri Conto" on a hall, and on one of its tables when the map
// names it; hands back "id", the new bill (also in PickedText).
struct OpenBillRequest {
    static constexpr const char* kScreenName = "Apri Conto";
    QString hall{};
    QString table{};
    bool operator==(const OpenBillRequest&) const = default;
};

// "Apri Conto": the header of a new bill for a table, written on "&Registra".
// The hall chosen on the board comes in; the new bill's id goes out (also in
// PickedText, where the board reads it).
class OpenBillScreen {
public:
    enum class Field {
        None,
        Date,
        Hours,
        Minutes,
        Table,
        Covers,
        WaiterList,
        Waiter,
        Reference,
        Notes,
        Guest,
        Customer
    };

    // `now` gives the start time's default.
    OpenBillScreen(RunContext& run, QString hall, QTime now = QTime::currentTime());
    // The table already chosen, as if typed and left.
    void presetTable(const QString& code);

    static QString title() { return QStringLiteral("Apri Conto"); }

    // What the operator types; every text is upper-cased on leaving its field.
    QString date; // "dd/mm/yyyy"
    QString hours;
    QString minutes;
    QString table;
    QString covers;
    QString waiter; // the waiter's code, typed or chosen in the list
    QString reference;
    QString notes;
    QString guestId;
    QString customer;
    int waiterIndex = -1; // the entry chosen in the waiter list

    // The waiters' names, by code.
    const QStringList& waiterList() const { return waiters_; }
    const QString& hall() const { return hall_; }
    QString mealCaption() const; // "PRANZO" or "CENA"
    const QString& customerName() const { return customerName_; }
    // The guest's name; address and city; phones.
    const QString& guestName() const { return guestName_; }
    const QString& guestAddress() const { return guestAddress_; }
    const QString& guestPhones() const { return guestPhones_; }

    // Leaving a field: upper case, the table's hall, the guest, the company name.
    void leave(Field field);
    // The "..." of the customer code: the account search.
    void pickCustomer();
    // The "..." of the guest: the guest search; the chosen guest is shown
    // as if its id had been typed.
    void pickGuest();

    // "&Registra": checks, writes the new open bill and hands its id back.
    // False when a check refused (the operator was told, nothing written).
    bool save();
    int newId() const { return newId_; }
    QString idCaption() const { return newId_ > 0 ? QString::number(newId_) : QString(); }

    // The field a check wants the focus on; reading it clears it.
    Field takeFocusRequest();

private:
    void tableLeft();
    void guestLeft();
    void showGuest(int id);
    void clearGuest();
    // The list entry of a typed code or name; -1 when no waiter has it.
    int waiterEntry(const QString& typedText) const;
    bool refuse(const QString& message, Field focus);

    RunContext& run_;
    QString boardHall_; // the hall chosen on the board: its tables come first
    QString hall_;
    QStringList waiters_;
    QStringList waiterCodes_;
    QString customerName_;
    QString guestName_;
    QString guestAddress_;
    QString guestPhones_;
    int newId_ = 0;
    Field focus_ = Field::None;
};

} // namespace velmora
