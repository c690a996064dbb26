/*
 * Opens the restaurant's set-up screens: the halls and waiters code tables, the tables of a chosen
 * hall, the payment types and the table generator. Each screen is a modal dialog built and run
 * inside one function, with its work guarded by safely under its own procedure name.
 * registerRestaurantSetupScreens ties these screens to main-window commands and to requests made
 * through the dialogs port; the generator's request reports how many tables it added.
 */
#include "restaurant/widgets/restaurant_setup_screens.h"

#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "frame/widgets/rows_table_model.h"
#include "restaurant/code_table_screens.h"
#include "restaurant/payment_type_screen.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/record_editor_view.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// "Genera Tavoli per la sala"; the number of tables added, -1 when none was generated.
int openTableGenerator(RunContext& run, const QString& hall, QWidget* parent) {
    TableGenerator generator(run, hall);
    QDialog dialog(parent);
    SetWindowTitle(&dialog, TableGenerator::title());
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* from = new QLineEdit(&dialog);
    auto* to = new QLineEdit(&dialog);
    for (QLineEdit* edit : {from, to}) {
        // Numbers of at most three digits; the generator is given the texts as typed.
        edit->setMaxLength(3);
        KeyFilter::attach(edit, KeyFilter::Kind::Digits);
    }
    auto* fromLabel = new QLabel(QStringLiteral("Dal Numero:"), &dialog);
    auto* toLabel = new QLabel(QStringLiteral("Al numero:"), &dialog);
    labelField(fromLabel, from);
    labelField(toLabel, to);
    form->addRow(fromLabel, from);
    form->addRow(toLabel, to);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* generate = commandButton(QStringLiteral("&Genera"), &dialog);
    auto* close = commandButton(QStringLiteral("&Uscita"), &dialog);
    row->addStretch();
    row->addWidget(generate);
    row->addWidget(close);
    layout->addLayout(row);
    // Stays -1 when the dialog is closed without a successful generation.
    int added = -1;
    QObject::connect(generate, &QPushButton::clicked, &dialog, [&] {
        generator.from = from->text();
        generator.to = to->text();
        // An error caught by safely leaves added at -1, so the dialog stays open.
        safely(run, TableGenerator::title(), [&] { added = generator.generate(); });
        // On success the dialog closes. Otherwise focus goes to "Dal Numero" when its text is
        // empty or not a number (toInt gives 0, as for "" or "0"), and to "Al numero" in any other
        // case.
        if (added >= 0) {
            dialog.accept();
        } else {
            (from->text().trimmed().toInt() == 0 ? from : to)->setFocus();
        }
    });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    CenterWindow(&dialog);
    dialog.exec();
    return added;
}

// "Seleziona Sala": "&Modifica" opens the tables of the chosen hall.
void openHallSelection(RunContext& run, QWidget* parent) {
    QDialog dialog(parent);
    SetWindowTitle(&dialog, QStringLiteral("Seleziona Sala"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTableView(&dialog);
    auto* halls =
        new RowsTableModel({QStringLiteral("Codice"), QStringLiteral("Descrizione")}, list);
    list->setModel(halls);
    list->setAccessibleName(QStringLiteral("Sale"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->setVisible(false);
    list->horizontalHeader()->setStretchLastSection(true);
    // A failed reading leaves the list empty; Modifica then does nothing, since no row is current.
    safely(run, QStringLiteral("Seleziona Sala"), [&] {
        const auto read = code_tables::halls(run);
        halls->setRows(static_cast<int>(read.size()), [&read](int row) {
            return RowsTableModel::Row{{read[row].first, read[row].second}};
        });
    });
    // The first hall is selected, so Modifica works at once.
    if (halls->rowCount() > 0) {
        list->setCurrentIndex(halls->index(0, 0));
    }
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    auto* modify = commandButton(QStringLiteral("&Modifica"), &dialog);
    auto* close = commandButton(QStringLiteral("&Uscita"), &dialog);
    row->addStretch();
    row->addWidget(modify);
    row->addWidget(close);
    layout->addLayout(row);
    auto openTables = [&] {
        if (!list->currentIndex().isValid()) {
            return;
        }
        // The hall code is column 0 of the chosen row; this dialog stays open afterwards, so
        // another hall can be chosen.
        const QString hall = halls->index(list->currentIndex().row(), 0).data().toString();
        safely(run, QStringLiteral("Seleziona Sala"),
               [&] { code_tables::openHallTables(run, hall); });
    };
    QObject::connect(modify, &QPushButton::clicked, &dialog, openTables);
    QObject::connect(list, &QTableView::doubleClicked, &dialog, openTables);
    QObject::connect(close, &QPushButton::clicked, &dialog, [&] {
        // Uscita clears run.PickedText before closing.
        run.PickedText.clear();
        dialog.accept();
    });
    dialog.resize(460, 360);
    CenterWindow(&dialog);
    dialog.exec();
}

void openEditor(RunContext& run, const EditorDefinition& definition, QWidget* parent) {
    // The editor and its view live on the stack for the whole modal run of the view.
    RecordEditor editor(run, definition);
    RecordEditorView view(editor, parent);
    view.exec();
}

} // namespace

void openCodeTable(RunContext& run, int mode, const QString& hall, QWidget* parent) {
    safely(run, QStringLiteral("TabelleCodici"), [&] {
        // The mode is stored in the run context before screenFor builds the definition for that
        // mode and hall.
        run.TableEditorMode = mode;
        openEditor(run, code_tables::screenFor(run, mode, hall), parent);
    });
}

void registerRestaurantSetupScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(commands::kHalls, [&run](MainWindow& w) {
        openCodeTable(run, code_tables::kHalls, QString(), &w);
    });
    window.registerOpener(commands::kWaiters, [&run](MainWindow& w) {
        openCodeTable(run, code_tables::kWaiters, QString(), &w);
    });
    window.registerOpener(commands::kTables, [&run](MainWindow& w) { openHallSelection(run, &w); });
    window.registerOpener(commands::kPaymentTypes, [&run](MainWindow& w) {
        safely(run, QStringLiteral("TipiPagamento"),
               [&] { openEditor(run, paymentTypeScreen(run), &w); });
    });
    dialogs.registerScreen<CodeTableRequest>(
        [&run](const CodeTableRequest& request, QWidget* parent) {
            openCodeTable(run, request.mode, request.hall, parent);
            // A code-table request always reports done.
            return ScreenResult{true, {}};
        });
    dialogs.registerScreen<TableGeneratorRequest>(
        [&run](const TableGeneratorRequest& request, QWidget* parent) {
            const int added = openTableGenerator(run, request.hall, parent);
            // Done only when tables were generated; "added" carries the count, or -1 when nothing
            // was generated.
            return ScreenResult{added >= 0, {{QStringLiteral("added"), added}}};
        });
}

} // namespace velmora
