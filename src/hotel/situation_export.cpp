/*
 * Writes the two sheets of the situation workbook from the prepared export rows. "Dettaglio" gets
 * one row per export line and "Testate" one row per header. Each sheet starts with its captions
 * and column widths in row 0 and fills rows from 1. Board and room type codes are turned into
 * names here, and Workbook::close reports any failure.
 */
#include "hotel/situation_export.h"

#include "frame/workbook.h"
#include "hotel/hotel_store.h"

namespace velmora {

QString writeSituationWorkbook(const QString& path, const SituationExport& rows) {
    Workbook book(path);
    Workbook::Sheet d = book.addSheet("Dettaglio");
    Workbook::Sheet h = book.addSheet("Testate");

    // Each pair is a caption and a column width. The column order here must match the cell columns
    // written in the loop below.
    d.header({{"Prenotazione", 12},
              {"Camera", 8},
              {"Arrivo", 12},
              {"Partenza", 12},
              {"Persone", 8},
              {"Giorni", 7},
              {"Pensione", 18},
              {"Riferimento", 24},
              {"Ospite", 24},
              {"Azienda", 24},
              {"Qta", 7},
              {"Addebito", 12},
              {"Coperti", 8},
              {"Servizio", 28},
              {"Documento", 16}});
    // Row 0 holds the captions, so data starts at row 1.
    int r = 1;
    for (const ExportLine& l : rows.lines) {
        d.whole(r, 0, l.booking);
        d.text(r, 1, l.room);
        d.date(r, 2, l.arrival);
        d.date(r, 3, l.departure);
        d.whole(r, 4, l.persons);
        d.whole(r, 5, l.nights);
        d.text(r, 6, l.board);
        d.text(r, 7, l.reference);
        d.text(r, 8, l.guest);
        d.text(r, 9, l.company);
        // The general format: 4 and 2.5, never "4.".
        d.number(r, 10, l.quantity);
        // Amounts use the money look, while the quantity above keeps the general number format.
        d.number(r, 11, l.amount, Workbook::Look::Money);
        // A line with no covers, zero or fewer, leaves its cell blank instead of writing 0.
        if (l.covers > 0) {
            d.whole(r, 12, l.covers);
        }
        d.text(r, 13, l.service);
        d.text(r, 14, l.document);
        ++r;
    }

    // The header sheet has its own column order: board before arrival, and the last night instead
    // of the departure.
    h.header({{"Prenotazione", 12},
              {"Camera", 8},
              {"Pensione", 16},
              {"Arrivo", 12},
              {"Ultima notte", 12},
              {"Sconto", 10},
              {"Addebito", 12},
              {"Tipo", 14},
              {"Riferimento", 24},
              {"Ospite", 24},
              {"Azienda", 24},
              {"Servizio", 16},
              {"Documento", 16}});
    r = 1;
    for (const ExportHeader& x : rows.headers) {
        h.whole(r, 0, x.booking);
        h.text(r, 1, x.room);
        // The header's board and room type are stored as codes and written by name through the
        // hotel lookups.
        h.text(r, 2, hotel::boardName(x.board));
        h.date(r, 3, x.arrival);
        h.date(r, 4, x.lastNight);
        h.number(r, 5, x.discount, Workbook::Look::Money);
        h.number(r, 6, x.amount, Workbook::Look::Money);
        h.text(r, 7, hotel::roomTypeName(x.posti));
        h.text(r, 8, x.reference);
        h.text(r, 9, x.guest);
        h.text(r, 10, x.company);
        h.text(r, 11, x.service);
        h.text(r, 12, x.document);
        ++r;
    }

    // The reason text from Workbook::close is the function's result, so an empty string means the
    // workbook was written.
    return book.close();
}

} // namespace velmora
