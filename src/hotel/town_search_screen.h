#pragma once

#include "hotel/hotel_store.h"
#include "shared_windows/picker_model.h"

#include <QList>
#include <QString>
#include <memory>

namespace velmora {

class Database;
struct RunContext;

// The town search beside a guest's town: the municipalities whose name begins
// with the text typed, from the suite's list; choosing one hands back town,
// province and postcode joined by "|".
class TownSearchScreen : public PickerModel {
public:
    static constexpr int kLimit = 300;

    // location: the list's database (the shared folder's comuni.mdb when empty).
    TownSearchScreen(RunContext& run, const QString& initialText, const QString& location = {});
    ~TownSearchScreen() override;

    static QString title() { return QStringLiteral("Ricerca : Comuni"); }

    QString text;

    // Opens the list: false, told, when there is none. With an initial text
    // the list is filled at once.
    bool open();
    // Entering the list: the towns beginning with the text; the first is current.
    void search();

    // A line of the list: town in 40 characters, province in 4, postcode.
    static QString line(const hotel::Town& town);
    // "town|province|postcode" split back: the three parts, missing ones empty.
    static hotel::Town split(const QString& picked);

protected:
    Choice choiceAt(int row) const override;
    void listCleared() override { towns_.clear(); }

private:
    QString location_;
    std::unique_ptr<Database> db_;
    QList<hotel::Town> towns_;
};

} // namespace velmora
