#pragma once

#include <QString>
#include <optional>

namespace velmora {

class Dialogs;

class Database;

// How the documents of a type print, from `Tipodoc`.
struct DocumentTypePrinting {
    QString layout;          // Nomereport
    QString secondaryLayout; // FINCato2
    bool direct = false;     // StampaDiretta: straight to the printer
};

namespace documents {

// The printing of a document type; nothing when the type does not exist.
std::optional<DocumentTypePrinting> typePrinting(Database& db, const QString& type);

// The reference that joins a document's header and lines: the year, the
// type and the number in eight digits ("2026R100000037").
QString reference(const QString& year, const QString& type, int number);

// The documents that count their numbers together: one type, or every type
// beginning with a numbering letter when that letter's numbering is shared.
struct NumberingSeries {
    QString key;           // the type, or the letter
    bool byLetter = false; // every type whose code begins with `key`
};
// A type's series: its numbering letter is "@" when the type's DOC_NUMAUTO
// setting is "S", else its first letter; the series is that letter when
// `sharedLetters` (the installation's letters of shared numbering) holds
// it, else the type alone.
NumberingSeries numberingSeries(Database& db, const QString& type, const QString& sharedLetters);

// The number proposed for a new document of the series in the year: one
// after the highest stored or given; a proposal, not a reservation.
int proposedNumber(Database& db, const NumberingSeries& series, const QString& year);
// Whether a document of the series already has the number in the year.
bool numberTaken(Database& db, const NumberingSeries& series, const QString& year, int number);
// Takes the next number of the series in the year, inside the caller's
// transaction (which it requires): the series' counter row is locked until
// that transaction ends, so a second workstation waits and takes the number
// after. Numbers stored without the counter (typed by hand, or by an
// earlier release) are passed over.
int takeNextNumber(Database& db, const NumberingSeries& series, const QString& year);
// Inside the caller's transaction (which it requires): holds the series'
// counter row of the year (made when missing) until that transaction ends,
// so the saves and deletions of one series take turns.
void lockSeries(Database& db, const NumberingSeries& series, const QString& year);
// After a document of the series was deleted, inside the caller's
// transaction that holds lockSeries: when no number above `number` is left,
// the counter goes back to the highest one left, so that the number is given
// again; an earlier number leaves its gap.
void numberDeleted(Database& db, const NumberingSeries& series, const QString& year, int number);

// The service-note document types "O1" and "O2" (printed as the restaurant
// invoice is) and the two settings that offer them, written when missing.
void ensureServiceNoteTypes(Database& db, Dialogs& dialogs);

} // namespace documents
} // namespace velmora
