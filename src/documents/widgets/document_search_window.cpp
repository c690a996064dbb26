/*
 * Lists saved documents through a DocumentSearchScreen: a row of filters, a grid that loads more
 * rows on demand, a line of totals and a row of commands. Each user action goes through command():
 * the bound fields are read into the screen, the action runs through safely(), and then the fields
 * and the grid are redrawn from the screen's state. DocumentGridModel turns the screen's rows into
 * text cells and, when the view scrolls near the end, asks the screen for more and appends only
 * the new rows. Changes to the followed tables extract the list again. registerDocumentListScreens
 * connects the list window to the main window and the references dialog to the dialogs port.
 */
#include "documents/widgets/document_search_window.h"

#include "documents/document_reference_screen.h"
#include "documents/document_search_screen.h"
#include "documents/widgets/document_reference_dialog.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/change_following.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/filter_row.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The order here must match columnCaptions(), the cells built by shown() and the entries of
// kWidths.
enum Column {
    Type,
    Year,
    Number,
    Date,
    Payment,
    Customer,
    Company,
    Total,
    Reference,
    Receipt,
    Rifdoc,
    EInvoice,
    ColumnCount
};

// Width of each column in digits; the company and the reference take what is left.
constexpr int kWidths[ColumnCount] = {4, 5, 8, 10, 6, 9, 20, 10, 16, 8, 15, 5};

QStringList columnCaptions() {
    return {QStringLiteral("Tipo"),
            QStringLiteral("Anno"),
            QStringLiteral("Numero"),
            QStringLiteral("Data"),
            QStringLiteral("Pag."),
            QStringLiteral("Cliente"),
            QStringLiteral("Ragione sociale"),
            QStringLiteral("Totale"),
            QStringLiteral("Riferimento"),
            QStringLiteral("Scontrino"),
            QStringLiteral("Rif. documento"),
            QStringLiteral("FE")};
}

// A row without a number gets an empty cell. The date is shown as day, month and four-digit year,
// and the total goes through formatAmount.
RowsTableModel::Row shown(const DocumentListRow& row) {
    return {{row.type, row.year, row.number ? QString::number(*row.number) : QString(),
             row.date.toString(QStringLiteral("dd/MM/yyyy")), row.payment, row.customer,
             row.company, input::formatAmount(row.total), row.reference, row.receipt, row.rifdoc,
             // The invoice's electronic file was written.
             row.einvoiceWritten ? QStringLiteral("Sì") : QString()}};
}

} // namespace

DocumentGridModel::DocumentGridModel(DocumentSearchScreen& screen, RunContext& run, QObject* parent)
    : RowsTableModel(columnCaptions(), parent), screen_(screen), run_(run) {
    // Number, total and receipt are right-aligned; every other column keeps the model's default
    // alignment.
    alignColumns({Number, Total, Receipt}, Qt::AlignRight | Qt::AlignVCenter);
    // A text cut by its column shows whole.
    setToolTips(true);
}

// Replaces every row with the screen's current list. It is used after an extraction, not for
// paging.
void DocumentGridModel::reset() {
    const QList<DocumentListRow>& rows = screen_.rows();
    setRows(static_cast<int>(rows.size()), [&rows](int row) { return shown(rows.at(row)); });
}

// Only the top level has rows, and the view asks for more while the screen reports it has some.
bool DocumentGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && screen_.hasMore();
}

// Child indexes have no rows to load, so they are ignored.
void DocumentGridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) {
        return;
    }
    safely(run_, DocumentSearchScreen::title(), [this] { screen_.more(); });
    // The screen only appends: the rows shown stay as they are.
    const QList<DocumentListRow>& now = screen_.rows();
    // Only rows past those already shown are added. For example, with 50 rows shown and 100 now on
    // the screen, rows 50 to 99 are appended; if more() added nothing, nothing is appended.
    QList<Row> added;
    for (qsizetype row = rowCount(); row < now.size(); ++row) {
        added.append(shown(now.at(row)));
    }
    appendRows(std::move(added));
}

DocumentSearchWindow::DocumentSearchWindow(std::unique_ptr<DocumentSearchScreen> screen,
                                           RunContext& run, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)), run_(run) {
    SetWindowTitle(this, DocumentSearchScreen::title());
    // A field left: the screen's rule, then the filters as it made them.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& left) {
        left();
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    layout->addWidget(buildGrid(), 1);
    layout->addLayout(buildTotals());
    layout->addLayout(buildCommands());
    // The filters start as the screen sets them, before the first extraction reads them.
    binder_->show();
    // The first extraction runs through command(), so it is guarded and the grid is filled from
    // its result.
    command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    // This refresh only extracts and redraws the grid. It neither reads nor redraws the filter
    // fields.
    followChanges(
        this, run_,
        {QStringLiteral("tabfat01"), QStringLiteral("tabfat02"), QStringLiteral("fatturapa_file")},
        grid_, [this] {
            screen_->extract();
            showList();
        });
    type_->setFocus();
}

DocumentSearchWindow::~DocumentSearchWindow() = default;

QWidget* DocumentSearchWindow::buildFilters() {
    DocumentSearchScreen& s = *screen_;
    auto* filters = new FilterRow(*binder_, this);
    // The type combo is bound both ways to typeIndex, so command()'s read also writes it.
    type_ = filters
                ->choice(
                    QStringLiteral("Tipo documento:"), DocumentSearchScreen::typeChoices(),
                    [&s] { return s.typeIndex; }, [&s](int index) { s.typeIndex = index; })
                .widget;
    // The period is set through its own command, which also sets the dates.
    QComboBox* period =
        filters
            ->choice(QStringLiteral("Periodo:"), DocumentSearchScreen::periodChoices(),
                     [&s] { return s.periodIndex(); })
            .widget;
    // The date fields get the run's working year through a callback, so it is read when they ask
    // for it and not fixed now.
    const auto workingYear = [this] { return run_.WorkingYear; };
    for (const auto& [caption, date] : {std::pair{QStringLiteral("Da data:"), &s.fromDate},
                                        std::pair{QStringLiteral("A data:"), &s.toDate}}) {
        // Each date is read-only whenever the screen says dates cannot be edited.
        filters->date(caption, date, workingYear).binding.readOnlyWhen([&s] {
            return !s.datesEditable();
        });
    }
    // The customer and the extract button go on a second line of filters.
    filters->nextLine();
    // The customer lists again only when it changed.
    const auto customer = filters->code(
        QStringLiteral("Cliente:"), &s.customer, 8, 9, QStringLiteral("Cerca Cliente:"),
        [&s] { return s.customerName(); }, 7);
    // The comparison ignores surrounding spaces and case. For example, " c001 " against a stored
    // "C001" counts as unchanged, and nothing is listed again.
    customer.binding
        .leftWhen([this, edit = customer.edit](QEvent*) {
            return edit->text().trimmed().toUpper() != screen_->customer;
        })
        .onLeft(
            [this] { command(QStringLiteral("Cliente"), [this] { screen_->customerLeft(); }); });
    filters->extractButton(QStringLiteral("Estrai i documenti (F5)"), [this] {
        command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    });
    // The customer's pick button opens the screen's customer search through the same guarded path
    // as the commands.
    bindButton(customer.pick, QStringLiteral("CercaCliente"),
               &DocumentSearchScreen::searchCustomer);
    // Choosing a type or a period lists again at once.
    connect(type_, &QComboBox::activated, this, [this](int index) {
        command(QStringLiteral("Estrai"), [this, index] {
            // The chosen index is set after command()'s read, so it is the one the extraction
            // uses.
            screen_->typeIndex = index;
            screen_->extract();
        });
    });
    connect(period, &QComboBox::activated, this, [this](int index) {
        command(QStringLiteral("Estrai"), [this, index] {
            screen_->choosePeriod(index);
            screen_->extract();
        });
    });
    return filters;
}

QTableView* DocumentSearchWindow::buildGrid() {
    grid_ = new QTableView(this);
    // The model is owned by the grid, so it goes away with the grid.
    model_ = new DocumentGridModel(*screen_, run_, grid_);
    grid_->setModel(model_);
    setUpListGrid(grid_, QStringLiteral("Documenti"));
    // The width of one digit caps the minimum width at 120 digits; the height fits 14 text lines.
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    const int width = sizeListColumns(grid_, model_->captions(), kWidths);
    // Company and reference stretch to take whatever width the fixed columns leave.
    header->setSectionResizeMode(Company, QHeaderView::Stretch);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    grid_->setMinimumSize(qMin(width, digit * 120), grid_->fontMetrics().height() * 14);
    // The window filters the grid's keys so that Enter and Delete can act on the selected
    // document.
    grid_->installEventFilter(this);
    // Each change of the current row tells the screen which document is selected. showList()
    // blocks this while it resets the rows.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { screen_->select(current.row()); });
    return grid_;
}

QHBoxLayout* DocumentSearchWindow::buildTotals() {
    const DocumentSearchScreen& s = *screen_;
    auto* totals = new QHBoxLayout;
    auto* count = new QLabel(this);
    // One document reads "1 documento"; any other count, zero included, uses the plural form.
    binder_->label(count, [&s] {
        const int listed = s.totals().count;
        return listed == 1 ? QStringLiteral("1 documento")
                           : QStringLiteral("%1 documenti").arg(listed);
    });
    totals->addWidget(count);
    totals->addStretch();
    const std::pair<QString, std::function<Decimal()>> amounts[] = {
        {QStringLiteral("Totale documenti:"), [&s] { return s.totals().total; }},
        {QStringLiteral("Imponibile:"), [&s] { return s.totals().taxable; }},
        {QStringLiteral("Iva:"), [&s] { return s.totals().vat; }}};
    for (const auto& [caption, amount] : amounts) {
        auto* label = new QLabel(this);
        label->setMinimumWidth(widthFor(label, 12));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::StyledPanel);
        // amount is captured by value because the amounts array ends with this function, while the
        // label's text is computed later.
        binder_->label(label, [amount] { return DocumentSearchScreen::totalText(amount()); });
        totals->addWidget(captionFor(caption, label, this));
        totals->addWidget(label);
    }
    return totals;
}

QHBoxLayout* DocumentSearchWindow::buildCommands() {
    auto* open = commandButton(QStringLiteral("&Apri (F3)"), this);
    auto* newDocument = commandButton(QStringLiteral("&Nuovo (F2)"), this);
    auto* print = commandButton(QStringLiteral("&Stampa"), this);
    auto* references = commandButton(QStringLiteral("&Riferimenti"), this);
    auto* remove = commandButton(QStringLiteral("E&limina"), this);
    auto* einvoice = commandButton(QStringLiteral("&Fattura elettronica"), this);
    auto* folder = commandButton(QStringLiteral("Apri &cartella"), this);
    auto* courtesy = commandButton(QStringLiteral("Cop&ia di cortesia"), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    auto* commands = new QHBoxLayout;
    // The document commands sit on the left; the stretch pushes the exit button to the right end.
    for (QPushButton* b :
         {open, newDocument, print, references, remove, einvoice, folder, courtesy}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    commands->addWidget(close);

    bindButton(open, QStringLiteral("Apri"), &DocumentSearchScreen::open);
    bindButton(newDocument, QStringLiteral("Nuovo"), &DocumentSearchScreen::newDocument);
    bindButton(print, QStringLiteral("Stampa"), &DocumentSearchScreen::print);
    bindButton(references, QStringLiteral("Riferimenti"), &DocumentSearchScreen::editReferences);
    bindButton(remove, QStringLiteral("Elimina"), &DocumentSearchScreen::remove);
    bindButton(einvoice, QStringLiteral("FatturaElettronica"),
               &DocumentSearchScreen::writeElectronicInvoice);
    bindButton(folder, QStringLiteral("ApriCartella"), &DocumentSearchScreen::openInvoiceFolder);
    bindButton(courtesy, QStringLiteral("CopiaCortesia"), &DocumentSearchScreen::printCourtesyCopy);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // The keys click the buttons, so they take the same guarded path as a mouse click.
    addKey(QKeySequence(Qt::Key_F2), newDocument);
    addKey(QKeySequence(Qt::Key_F3), open);
    // A double click on a row opens the document, just like the Apri button.
    connect(grid_, &QTableView::doubleClicked, open, &QPushButton::click);
    return commands;
}

void DocumentSearchWindow::bindButton(QPushButton* button, const QString& procName,
                                      std::function<void(DocumentSearchScreen&)> action) {
    // The inner lambda refers to procName and action held by the outer one. This works because
    // command() runs the action before it returns.
    connect(button, &QPushButton::clicked, this,
            [this, procName, action] { command(procName, [&] { action(*screen_); }); });
}

void DocumentSearchWindow::addKey(const QKeySequence& sequence, QPushButton* button) {
    auto* shortcut = new QShortcut(sequence, this);
    // The shortcut fires only while focus is in this window or one of its children.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

bool DocumentSearchWindow::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter without modifiers opens the document and Delete removes it. Both are
    // consumed so the grid does not also handle them. Any other key, or any key with a modifier,
    // goes on to the grid.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            command(QStringLiteral("Apri"), [this] { screen_->open(); });
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            command(QStringLiteral("Elimina"), [this] { screen_->remove(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentSearchWindow::command(const QString& procName, const std::function<void()>& action) {
    // The fields are read first, so the action sees the filters as typed; the redraw afterwards
    // shows whatever the action changed.
    binder_->read();
    safely(run_, procName, action);
    showState();
}

void DocumentSearchWindow::showState() {
    binder_->show();
    showList();
}

void DocumentSearchWindow::showList() {
    {
        // Signals are blocked while the rows are replaced, so the reset cannot send a passing row
        // to the screen's select().
        const QSignalBlocker quiet(grid_->selectionModel());
        model_->reset();
    }
    // A negative row leaves the grid without a current row. Otherwise the screen's row is made
    // current and scrolled into view, and this sends the same row back to select().
    const int row = screen_->currentRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
}

void registerDocumentListScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run,
                                 FileOpener& files) {
    // Each opening builds a new screen and window inside safely(), then hands the window to the
    // main window as a child.
    window.registerOpener(commands::kDocuments, [&run, &files](MainWindow& w) {
        safely(run, DocumentSearchScreen::title(), [&] {
            auto screen = std::make_unique<DocumentSearchScreen>(run);
            screen->setFileOpener(&files);
            auto* list = new DocumentSearchWindow(std::move(screen), run);
            w.showChild(list);
        });
    });
    dialogs.registerScreen<DocumentReferencesRequest>(
        [&run](const DocumentReferencesRequest& request, QWidget* parent) {
            // When the screen cannot load, the result is returned as built. accepted becomes true
            // only when the dialog was accepted, which happens only after a successful save.
            ScreenResult result;
            safely(run, DocumentReferenceScreen::title(), [&] {
                DocumentReferenceScreen screen(run, request.reference);
                if (!screen.load()) {
                    return;
                }
                DocumentReferenceDialog dialog(screen, run, parent);
                result.accepted = dialog.exec() == QDialog::Accepted;
            });
            return result;
        });
}

} // namespace velmora
