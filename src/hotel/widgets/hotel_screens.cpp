/*
 * Builds the hotel's Qt windows over their screen models and registers them with the main window
 * and the dialog registry. GuestSearchDialog and TownSearchDialog are picker dialogs: typed text
 * is copied into the screen model, entering the list runs the model's search, and the list shows
 * the model's lines; the guest dialog also fetches further pages as the operator reaches the end.
 * registerHotelScreens maps each hotel command to an opener that builds a record editor, a report
 * window or the tables import, each inside safely with its procedure name. registerGuestScreens
 * adds the town and guest pickers and the guest registry that other screens call. Every lambda
 * captures run by reference, so the RunContext must outlive the main window and the dialog
 * registry.
 */
#include "hotel/widgets/hotel_screens.h"

#include "frame/process_launcher.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/guest_registry_screen.h"
#include "hotel/guest_search_screen.h"
#include "hotel/istat_report_screen.h"
#include "hotel/police_report_screen.h"
#include "hotel/police_tables_import.h"
#include "hotel/room_screen.h"
#include "hotel/tax_return_screen.h"
#include "hotel/tax_tables_screens.h"
#include "hotel/town_search_screen.h"
#include "hotel/widgets/month_report_window.h"
#include "hotel/widgets/police_report_window.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

// Lays out the search-by radio buttons, the search text, the guest list and the choose commands,
// and binds each of them to the screen model.
GuestSearchDialog::GuestSearchDialog(GuestSearchScreen& screen, RunContext& run, QWidget* parent)
    : PickerDialog(screen, parent), screen_(screen), run_(run) {
    SetWindowTitle(this, GuestSearchScreen::title());
    auto* layout = new QVBoxLayout(this);

    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    using By = hotel::GuestSearchBy;
    // Each radio button's id in the group is the enum's value, so idToggled can cast it straight
    // back to GuestSearchBy; the ampersand marks the mnemonic, so "c&Odice" answers to Alt+O.
    const QList<QPair<By, QString>> captions = {{By::Name, QStringLiteral("&Nominativo")},
                                                {By::City, QStringLiteral("&Città")},
                                                {By::Id, QStringLiteral("c&Odice")},
                                                {By::Phone, QStringLiteral("&Tel")}};
    for (const auto& [by, caption] : captions) {
        auto* option = new QRadioButton(caption, this);
        group->addButton(option, static_cast<int>(by));
        // The option matching the model's current searchBy starts checked, so the dialog opens on
        // the mode the screen already holds.
        option->setChecked(screen.searchBy == by);
        options->addWidget(option);
    }
    options->addStretch();
    layout->addLayout(options);
    // idToggled fires for the button being unchecked as well as for the one being checked; only
    // the checked one sets searchBy.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            screen_.searchBy = static_cast<By>(id);
        }
    });

    // The field starts with the text the screen was opened with.
    text_ = makeSearchText(layout, QStringLiteral("Nominativi che iniziano per:"), screen.text, 70);

    list_ = makeList(QStringLiteral("Elenco degli ospiti"), 88);
    layout->addWidget(list_, 1);
    // The next page when the operator reaches the end of the list.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == list_->verticalScrollBar()->maximum()) {
            nextPage();
        }
    });
    // Moving onto the last line with the keys also asks for the next page; a list too short to
    // scroll never changes its scroll bar's value, so the scroll bar alone would not fetch more.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row == list_->count() - 1) {
            nextPage();
        }
    });

    addChooseCommands(layout);

    setTabOrder(text_, list_);
    // Each keystroke goes straight into the model, so a search run from the list uses the text as
    // typed, even before the field is left.
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& typed) { screen_.text = typed; });
    // After textLeft the field is rewritten with the model's text, so whatever textLeft did to the
    // text is what the operator sees.
    connect(text_, &QLineEdit::editingFinished, this, [this] {
        screen_.textLeft();
        text_->setText(screen_.text);
    });

    // The lines the open screen already holds are shown before any search runs.
    showLines();
    focusFirst();
    CenterWindow(this);
}

// Runs the search with the current searchBy and text, then rebuilds the whole list from the
// model's lines.
void GuestSearchDialog::runSearch() {
    safely(run_, QStringLiteral("RicercaOspiti"), [this] { screen_.search(); });
    showLines();
}

void GuestSearchDialog::nextPage() {
    // Only while the list shows the lines of the search so far (not while
    // it is being emptied or filled).
    if (!screen_.hasMore() || list_->count() == 0 || list_->count() != screen_.lines().size()) {
        return;
    }
    const int current = list_->currentRow();
    const int shown = list_->count();
    safely(run_, QStringLiteral("RicercaOspiti"), [this] { screen_.more(); });
    // Blocks the list's own signals, so the restored row does not fire currentRowChanged again;
    // re-entry through the scroll bar is stopped by the count check above while the list and the
    // model differ.
    const QSignalBlocker blocker(list_);
    for (int i = shown; i < screen_.lines().size(); ++i) {
        list_->addItem(screen_.lines().at(i));
    }
    list_->setCurrentRow(current);
}

// F12 accepts the dialog like a choose command; every other key goes to the picker's own handling.
void GuestSearchDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    PickerDialog::keyPressEvent(event);
}

// Same layout as the guest search without the search modes or the paging: typed text goes to the
// model, and the list shows the model's lines.
TownSearchDialog::TownSearchDialog(TownSearchScreen& screen, RunContext& run, QWidget* parent)
    : PickerDialog(screen, parent), screen_(screen), run_(run) {
    SetWindowTitle(this, TownSearchScreen::title());
    auto* layout = new QVBoxLayout(this);
    text_ = makeSearchText(layout, QStringLiteral("Comuni che iniziano per:"), screen.text, 60);
    list_ = makeList(QStringLiteral("Elenco dei comuni"), 52);
    layout->addWidget(list_, 1);
    addChooseCommands(layout);
    setTabOrder(text_, list_);
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& typed) { screen_.text = typed; });
    showLines();
    focusFirst();
    CenterWindow(this);
}

// Entering the list runs the town search on the typed text and rebuilds the list from the model.
void TownSearchDialog::listEntered() {
    safely(run_, QStringLiteral("RicercaComuni"), [this] { screen_.search(); });
    showLines();
}

namespace {

// Builds a record editor from the given definition function and shows it modally; the editor and
// its view live on the stack, so both are gone when exec returns.
void openEditor(RunContext& run, QWidget* parent, const QString& procName,
                EditorDefinition (*screen)(RunContext&)) {
    safely(run, procName, [&] {
        RecordEditor editor(run, screen(run));
        RecordEditorView view(editor, parent);
        view.exec();
    });
}

void openRooms(RunContext& run, QWidget* parent) {
    openEditor(run, parent, QStringLiteral("TabellaCamere"), roomsScreen);
}

// Opener shared by the month reports: Screen is built from run and a file opener, and the opener
// is a function-local static, so one instance outlives every window created here.
template <typename Screen> void openMonthReport(RunContext& run, MainWindow& w) {
    safely(run, QStringLiteral("ReportMensile"), [&] {
        static DesktopFileOpener opener;
        w.showChild(new MonthReportWindow(std::make_unique<Screen>(run, opener), run));
    });
}

// The registry on a guest (0: a new one); the guest saved last, or else the
// one asked for, goes back.
ScreenResult openGuestRegistry(RunContext& run, QWidget* parent, int id, bool browse) {
    ScreenResult result;
    safely(run, QStringLiteral("AnagraficaOspiti"), [&] {
        QVariant saved;
        RecordEditor editor(run, guestRegistryScreen(run, &saved));
        RecordEditorView view(editor, parent);
        // A new guest is added only when no id is given and the registry is not being browsed: id
        // 0 with browse false adds a record, while id 0 with browse true opens the registry on no
        // particular guest.
        const bool adding = id <= 0 && !browse;
        if (id > 0) {
            editor.showKey(id);
        } else if (adding) {
            editor.add();
        }
        view.refresh();
        if (adding) {
            view.fieldWidget(QStringLiteral("Nominativo"))->setFocus();
        }
        view.exec();
        // The key on show at closing counts only when a particular guest was asked for, and a
        // valid saved value wins over it: asked 12 and saved 15 gives 15, asked 12 and nothing
        // saved gives the shown key, asked 0 and nothing saved gives 0 and a false result.
        const int shown = id > 0 && editor.currentKey().isValid() ? editor.currentKey().toInt() : 0;
        const int chosen = saved.isValid() ? saved.toInt() : shown;
        // result is set only when the body runs to the end; otherwise the default ScreenResult is
        // returned.
        result = ScreenResult{chosen > 0, {{QStringLiteral("id"), chosen}}};
    });
    return result;
}

} // namespace

void registerHotelScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(commands::kRooms, [&run](MainWindow& w) { openRooms(run, &w); });
    // This opener shows the registry without the saved pointer and returns nothing, unlike the
    // openGuestRegistry used by the guest screens.
    window.registerOpener(commands::kGuests, [&run](MainWindow& w) {
        safely(run, QStringLiteral("AnagraficaOspiti"), [&] {
            RecordEditor editor(run, guestRegistryScreen(run));
            RecordEditorView view(editor, &w);
            view.exec();
        });
    });
    // The import takes no parent and shows no child window of its own here.
    window.registerOpener(commands::kPoliceTables, [&run](MainWindow&) {
        safely(run, QStringLiteral("TabelleAlloggiati"),
               [&run] { hotel::police::importTableChosen(run); });
    });
    window.registerOpener(commands::kPoliceReport, [&run](MainWindow& w) {
        safely(run, PoliceReportScreen::title(), [&] {
            w.showChild(new PoliceReportWindow(std::make_unique<PoliceReportScreen>(run), run));
        });
    });
    // Both month reports share openMonthReport and its "ReportMensile" procedure name; only the
    // screen type differs.
    window.registerOpener(commands::kIstatReport,
                          [&run](MainWindow& w) { openMonthReport<IstatReportScreen>(run, w); });
    window.registerOpener(commands::kTaxReturn,
                          [&run](MainWindow& w) { openMonthReport<TaxReturnScreen>(run, w); });
    window.registerOpener(commands::kTaxRates, [&run](MainWindow& w) {
        openEditor(run, &w, QStringLiteral("TariffeImposta"), taxRatesScreen);
    });
    window.registerOpener(commands::kTaxExemptions, [&run](MainWindow& w) {
        openEditor(run, &w, QStringLiteral("EsenzioniImposta"), taxExemptionsScreen);
    });
    // Registering the hotel screens also registers the guest screens, so this single call makes
    // both available.
    registerGuestScreens(dialogs, run);
}

void registerGuestScreens(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerPicker(PickerKind::TownSearch,
                           [&run](const PickRequest& request, QWidget* parent) {
                               PickResult picked;
                               safely(run, QStringLiteral("RicercaComuni"), [&] {
                                   TownSearchScreen screen(run, request.argument);
                                   // A town search that fails to open returns an empty PickResult
                                   // without showing the dialog.
                                   if (!screen.open()) {
                                       return;
                                   }
                                   TownSearchDialog dialog(screen, run, parent);
                                   dialog.exec();
                                   picked = dialog.picked();
                               });
                               // LookupOpen is cleared after every town lookup, whether a town was
                               // picked, the dialog was cancelled or the search failed to open.
                               run.LookupOpen = false;
                               return picked;
                           });
    dialogs.registerScreen<GuestSearchRequest>(
        [&run](const GuestSearchRequest& request, QWidget* parent) {
            PickResult picked;
            safely(run, QStringLiteral("RicercaOspiti"), [&] {
                GuestSearchScreen screen(run, request.text);
                // Unlike the town search, the result of open is not checked, so the dialog is
                // shown whatever open returns.
                screen.open();
                GuestSearchDialog dialog(screen, run, parent);
                dialog.exec();
                picked = dialog.picked();
            });
            run.LookupOpen = false;
            // The picked value becomes an id; a cancelled pick with no value converts to 0 and
            // reports false.
            const int id = picked.value.toInt();
            return ScreenResult{id > 0, {{QStringLiteral("id"), id}}};
        });
    dialogs.registerScreen<GuestRegistryRequest>(
        [&run](const GuestRegistryRequest& request, QWidget* parent) {
            return openGuestRegistry(run, parent, request.id, request.browse);
        });
}

} // namespace velmora
