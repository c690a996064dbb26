#include "app/suite.h"

#include "dishes/article_store.h"
#include "dishes/dish_schema.h"
#include "documents/document_schema.h"
#include "documents/document_store.h"
#include "documents/fiscal_printer.h"
#include "frame/fixed_records.h"
#include "frame/run_context.h"
#include "frame/startup.h"
#include "hotel/duties/tourist_tax_store.h"
#include "hotel/hotel_schema.h"
#include "hotel/hotel_store.h"
#include "hotel/police_report_screen.h"
#include "restaurant/restaurant_schema.h"
#include "restaurant/restaurant_setup_store.h"
#include "shared_windows/suite_schema.h"

namespace velmora {

void registerSuite() {
    schema::registerSuiteSchema();
    schema::registerDishSchema();
    schema::registerHotelSchema();
    schema::registerRestaurantSchema();
    schema::registerDocumentSchema();
    articles::registerLookups();
    hotel::registerLookups();
    restaurant_setup::registerLookups();
    registerFixedRecords(QStringLiteral("board articles"),
                         [](Database& db, Dialogs&) { hotel::ensureBoardArticles(db); });
    registerFixedRecords(QStringLiteral("service notes"), documents::ensureServiceNoteTypes);
    registerFixedRecords(QStringLiteral("tourist tax VAT code"), hotel::tax::ensureVatCode);
    // Receipts handed to the fiscal register whose answer was never stored:
    // the answers that arrived meanwhile are stored, the rest are named.
    registerStartupNotice(QStringLiteral("receipts in flight"),
                          [](RunContext& run, Database& db, ProcessLauncher& launcher) {
                              FiscalPrinter(db, *run.dialogs, &launcher).tellInFlight();
                          });
    // Guests the police portal no longer takes: they must be reported by hand.
    registerStartupNotice(
        QStringLiteral("guests not reported"),
        [](RunContext& run, Database& db, ProcessLauncher&) { remindUnsentGuests(run, db); });
}

} // namespace velmora
