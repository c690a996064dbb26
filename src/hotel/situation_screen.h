#pragma once

#include "hotel/situation_store.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct RunContext;

// Opens "Riepilogo totali camere": the totals of the period the hotel
// situation left.
struct RoomsSummaryRequest {
    static constexpr const char* kScreenName = "Riepilogo totali camere";
    bool operator==(const RoomsSummaryRequest&) const = default;
};
class FileOpener;

// "Situazione Conti Albergo": the bookings departing in a period with their
// nights, prices, charges, totals and documents; from it a booking is opened
// or reopened, the totals by payment go to the rooms summary, the list is
// printed or exported to a workbook, and the assistance imports the closed
// bookings of a previous database.
class SituationScreen {
public:
    SituationScreen(RunContext& run, FileOpener& opener);

    static QString title() { return QStringLiteral("Situazione Conti Albergo"); }

    // --- Filters, as typed.
    QString fromDate; // "Da Data partenza:"
    QString toDate;   // "A data partenza:"
    QString room;     // "" for any
    int roomType = 0; // position in the room type list
    QString reference;
    QString company;
    QString guest;
    int state = 0; // "Qualsiasi ", "Aperti ", "Preconto", "Ricev/Fatt.", "Differiti"
    int test = 0;  // "No test", "Si Test", " Tutti "
    static QStringList stateNames();
    static QStringList testNames();
    QStringList rooms() const;
    // The names beside the company and guest fields.
    QString companyName() const;
    QString guestName() const;
    void pickCompany();
    void pickGuest();

    // --- The list.
    // "&Estrai": the list from the filters; false when a filter was refused
    // (the operator was told).
    bool extract();
    const QList<SituationRow>& rows() const { return rows_; }
    // Why the list may hold fewer bookings than the operator expects: at the
    // ordinary level "Qualsiasi" lists only the bookings with their document.
    // "" when every booking of the filters is listed.
    QString listNote() const;
    static QStringList columns();
    QString cell(int row, int column) const;
    // "Pernottamenti" (stays less discounts) and "Addebiti".
    Decimal staysTotal() const;
    Decimal chargesTotal() const;
    void select(int row) { selected_ = row; }
    int selectedId() const;

    // --- Commands.
    // Opens the selected booking; then the list again.
    void openBooking();
    // "Riapri": a pre-billed booking open again with the word.
    void reopen();
    // Totals by payment, shown by the rooms summary.
    void totals();
    // "Stampa": Risto-RiepALB over the list.
    void print();
    // "Esporta in file Excel": the workbook of the rows the filters choose in
    // the period; opened when written.
    void exportWorkbook();
    // The workbook's name for a moment: AlbergoDettaglio20261212-093000.xlsx.
    static QString exportFileName(const QDateTime& when);
    // The import of the closed bookings up to "A data partenza:" from the
    // previous database; only at the assistance's level.
    bool importAvailable() const;
    void importFromPrevious();

private:
    std::optional<SituationFilter> filter();
    // The filter's choices but the period; nothing when one was refused.
    std::optional<SituationFilter> choices();
    std::optional<QDate> dateOf(const QString& text, const QDate& empty);

    RunContext& run_;
    FileOpener& opener_;
    QList<SituationRow> rows_;
    int selected_ = -1;
};

} // namespace velmora
