/*
 * Picks a municipality from a read-only database and hands it back as one string. open() connects
 * to the list at the given location, or at paths::municipalities() when none is given, and it
 * fills the rows at once when there is already a text. search() queries up to kLimit towns for the
 * cleaned text and shows each as a fixed-width line. towns_ keeps the found rows in the same order
 * as the shown lines, so choiceAt() can map a row index to its town and join it as
 * "name|province|postcode", which split() takes apart again. search() does nothing until open()
 * has succeeded.
 */
#include "hotel/town_search_screen.h"

#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/paths.h"
#include "frame/run_context.h"

#include <QFileInfo>

namespace velmora {

TownSearchScreen::TownSearchScreen(RunContext& run, const QString& initialText,
                                   const QString& location)
    : PickerModel(run), text(input::CleanTyped(initialText).trimmed()),
      location_(location.isEmpty() ? paths::municipalities() : location) {}

TownSearchScreen::~TownSearchScreen() = default;

bool TownSearchScreen::open() {
    openLookup();
    // A location holding "://" is tried as it stands, while a plain path is opened only if it
    // exists on disk.
    const bool file = !location_.contains(QStringLiteral("://"));
    if (!file || QFileInfo::exists(location_)) {
        try {
            db_ = Database::open(location_, Database::OpenMode::ReadOnly);
        } catch (const DbError&) {
            // A failed open leaves db_ empty, and the check below then reports the list as
            // missing.
            db_.reset();
        }
    }
    // An opened database without the town list is dropped as well, so db_ is set only when a
    // search can work.
    if (!db_ || !hotel::hasTownList(*db_)) {
        db_.reset();
        run_.dialogs->tell(QStringLiteral("Elenco dei comuni non disponibile: manca ") + location_,
                           QStringLiteral("Attenzione!"));
        return false;
    }
    if (!text.isEmpty()) {
        search();
    }
    return true;
}

void TownSearchScreen::search() {
    if (!db_) {
        return;
    }
    // The registry keeps a backtick for the apostrophe; the list has the apostrophe.
    const QString typed = input::CleanTyped(text).trimmed().replace(QChar(96), QLatin1Char('\''));
    const QList<hotel::Town> found = hotel::towns(*db_, typed, kLimit);
    QStringList lines;
    for (const hotel::Town& town : found) {
        lines << line(town);
    }
    // towns_ and the shown lines are replaced together, keeping row indexes of both in step.
    towns_ = found;
    setLines(lines);
}

QString TownSearchScreen::line(const hotel::Town& town) {
    // For example, "Roma" with "RM" and "00100" gives "Roma" padded to 40, a space, "RM" padded to
    // 4, then "00100". Names longer than 40 are cut.
    return town.name.left(40).leftJustified(40) + QLatin1Char(' ') +
           town.province.left(2).leftJustified(4) + town.postcode;
}

hotel::Town TownSearchScreen::split(const QString& picked) {
    const QStringList parts = picked.split(QLatin1Char('|'));
    // value() yields an empty string for a missing part, so "Roma" alone splits to {"Roma", "",
    // ""}.
    return {parts.value(0).trimmed(), parts.value(1).trimmed(), parts.value(2).trimmed()};
}

PickerModel::Choice TownSearchScreen::choiceAt(int row) const {
    // A row outside the found towns gives an empty Choice.
    if (row < 0 || row >= towns_.size()) {
        return {};
    }
    const hotel::Town& town = towns_.at(row);
    return {town.name + QLatin1Char('|') + town.province + QLatin1Char('|') + town.postcode,
            town.name};
}

} // namespace velmora
