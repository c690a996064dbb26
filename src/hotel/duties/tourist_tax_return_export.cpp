/*
 * Writes a monthly return to a workbook. The stays sheet has a title on row 0, headers on row 2,
 * one row per stay from row 3 and a bold totals row right after. The exemptions sheet has headers
 * on row 0 and one row per reason from row 1. Whatever Workbook::close returns is passed back as
 * the error text.
 */
#include "hotel/duties/tourist_tax_return_export.h"

#include "frame/workbook.h"

namespace velmora::hotel::tax {

QString writeReturnWorkbook(const QString& path, const MonthlyReturn& r) {
    Workbook book(path);
    Workbook::Sheet stays = book.addSheet("Soggiorni");
    Workbook::Sheet exempt = book.addSheet("Esenzioni");
    using Look = Workbook::Look;
    stays.text(0, 0,
               QStringLiteral("Imposta di soggiorno dal %1 al %2")
                   .arg(r.first.toString(QStringLiteral("dd/MM/yyyy")),
                        r.last.toString(QStringLiteral("dd/MM/yyyy"))),
               Look::Bold);
    // Each pair is a caption and its column width, and 2 is the header row, which leaves a blank
    // row under the title.
    stays.header({{"Prenotazione", 12},
                  {"Camera", 8},
                  {"Ospite", 28},
                  {"Arrivo", 12},
                  {"Partenza", 12},
                  {"Ospiti", 7},
                  {"Notti tassate", 10},
                  {"Notti esenti", 10},
                  {"Importo", 12}},
                 2);
    int row = 3;
    for (const ReturnStay& s : r.stays) {
        stays.whole(row, 0, s.bookingId);
        stays.text(row, 1, s.room);
        stays.text(row, 2, s.guest);
        stays.date(row, 3, s.arrival);
        stays.date(row, 4, s.departure);
        stays.whole(row, 5, s.guests);
        stays.whole(row, 6, s.nightsTaxed);
        stays.whole(row, 7, s.nightsExempt);
        stays.number(row, 8, s.amount, Look::Money);
        ++row;
    }
    // The totals are taken from the return, not summed from the rows above. With no stays they
    // fall on row 3.
    stays.text(row, 2, QStringLiteral("TOTALE"), Look::Bold);
    stays.whole(row, 5, r.guests, Look::Bold);
    stays.whole(row, 6, r.nightsTaxed, Look::Bold);
    stays.whole(row, 7, r.nightsExempt, Look::Bold);
    stays.number(row, 8, r.amount, Look::BoldMoney);

    exempt.header({{"Motivo", 36}, {"Ospiti", 8}, {"Notti esenti", 10}});
    row = 1;
    for (const ExemptNights& e : r.exempt) {
        exempt.text(row, 0, e.reason);
        exempt.whole(row, 1, e.guests);
        exempt.whole(row, 2, e.nights);
        ++row;
    }
    return book.close();
}

} // namespace velmora::hotel::tax
