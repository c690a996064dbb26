#pragma once

#include "hotel/hotel_store.h"
#include "shared_windows/picker_model.h"

#include <QString>

namespace velmora {

struct RunContext;

// Opens the guest search; hands back "id", the guest chosen.
struct GuestSearchRequest {
    static constexpr const char* kScreenName = "Ricerca ospiti";
    QString text{}; // what to look for first
    bool operator==(const GuestSearchRequest&) const = default;
};

// The guest search: a modal list that turns the beginning of a name or a
// town, a guest's code or part of a phone number into one guest's id. The
// list is read a page at a time; the next page when the operator reaches the
// end of the list.
class GuestSearchScreen : public PickerModel {
public:
    static constexpr int kPageSize = 200;

    // initialText: what the caller looks for first (its apostrophes removed).
    GuestSearchScreen(RunContext& run, const QString& initialText);

    static QString title() { return QStringLiteral("Ricerca : Ospiti"); }

    // What the operator sets.
    QString text;
    hotel::GuestSearchBy searchBy = hotel::GuestSearchBy::Name;

    // Opening: LookupOpen set, the last choice cleared; with an initial text
    // the list is filled at once (true: the focus goes to the list).
    bool open();
    // Leaving the text field: apostrophes become backticks, as names are kept.
    void textLeft();
    // Entering the list: the first page of the guests found; the first line
    // is current.
    void search();
    // More guests than the lines listed so far.
    bool hasMore() const { return hasMore_; }
    // The next page, after the lines listed.
    void more();

    // A line of the list: name in 30 characters, address in 20, town in 20,
    // code in 8, a blank between each.
    static QString line(const hotel::GuestSearchRow& row);

protected:
    // The guest's id, read back from the last 8 characters of the line.
    Choice choiceAt(int row) const override;
    void listCleared() override { hasMore_ = false; }

private:
    QStringList page(int offset);

    QString searched_; // the text of the search listed
    hotel::GuestSearchBy searchedBy_ = hotel::GuestSearchBy::Name;
    bool hasMore_ = false;
};

} // namespace velmora
