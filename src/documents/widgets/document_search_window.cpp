#include "documents/widgets/document_search_window.h"

#include "documents/document_reference_screen.h"
#include "documents/document_search_screen.h"
#include "documents/widgets/document_reference_dialog.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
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
    ColumnCount
};

// Width of each column in digits; the company and the reference take what is left.
constexpr int kWidths[ColumnCount] = {4, 5, 8, 10, 6, 9, 20, 10, 16, 8, 15};

} // namespace

DocumentGridModel::DocumentGridModel(DocumentSearchScreen& screen, RunContext& run, QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), run_(run) {}

QStringList DocumentGridModel::captions() {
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
            QStringLiteral("Rif. documento")};
}

void DocumentGridModel::reset() {
    // The grid keeps its own copy: it shows the old rows until the reset begins.
    beginResetModel();
    rows_ = screen_.rows();
    endResetModel();
}

int DocumentGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DocumentGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DocumentGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const DocumentListRow& row = rows_.at(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case Number:
        case Total:
        case Receipt:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: // a text cut by its column shows whole
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Type:
        return row.type;
    case Year:
        return row.year;
    case Number:
        return row.number ? QString::number(*row.number) : QString();
    case Date:
        return row.date.toString(QStringLiteral("dd/MM/yyyy"));
    case Payment:
        return row.payment;
    case Customer:
        return row.customer;
    case Company:
        return row.company;
    case Total:
        return input::formatAmount(row.total);
    case Reference:
        return row.reference;
    case Receipt:
        return row.receipt;
    case Rifdoc:
        return row.rifdoc;
    default:
        return {};
    }
}

QVariant DocumentGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return captions().value(section);
}

bool DocumentGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && screen_.hasMore();
}

void DocumentGridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) {
        return;
    }
    safely(run_, DocumentSearchScreen::title(), [this] { screen_.more(); });
    // The screen only appends: the rows shown stay as they are.
    const QList<DocumentListRow>& now = screen_.rows();
    const int shown = static_cast<int>(rows_.size());
    if (now.size() > shown) {
        beginInsertRows({}, shown, static_cast<int>(now.size()) - 1);
        rows_.append(now.mid(shown));
        endInsertRows();
    }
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
    layout->addLayout(buildFilters());
    layout->addWidget(buildGrid(), 1);
    layout->addLayout(buildTotals());
    layout->addLayout(buildCommands());
    // The filters start as the screen sets them, before the first extraction reads them.
    binder_->show();
    command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    type_->setFocus();
}

DocumentSearchWindow::~DocumentSearchWindow() = default;

void DocumentSearchWindow::declareFilters() {
    DocumentSearchScreen& s = *screen_;
    type_ = new QComboBox(this);
    type_->addItems(DocumentSearchScreen::typeChoices());
    binder_->choice(
        type_, [&s] { return s.typeIndex; }, [&s](int index) { s.typeIndex = index; });
    // The period is set through its own command, which also sets the dates.
    period_ = new QComboBox(this);
    period_->addItems(DocumentSearchScreen::periodChoices());
    binder_->choice(period_, [&s] { return s.periodIndex(); });
    from_ = lineEdit(this, 10, 10);
    to_ = lineEdit(this, 10, 10);
    binder_->date(from_, &s.fromDate, [this] { return run_.WorkingYear; }).readOnlyWhen([&s] {
        return !s.datesEditable();
    });
    binder_->date(to_, &s.toDate, [this] { return run_.WorkingYear; }).readOnlyWhen([&s] {
        return !s.datesEditable();
    });
    // The customer lists again only when it changed.
    customer_ = lineEdit(this, 8, 9);
    binder_->text(customer_, &s.customer)
        .leftWhen(
            [this](QEvent*) { return customer_->text().trimmed().toUpper() != screen_->customer; })
        .onLeft(
            [this] { command(QStringLiteral("Cliente"), [this] { screen_->customerLeft(); }); });
    company_ = new QLabel(this);
    company_->setMinimumWidth(widthFor(company_, 24));
    binder_->label(company_, [&s] { return s.customerName(); });
}

QGridLayout* DocumentSearchWindow::buildFilters() {
    declareFilters();
    auto* findCustomer = lookupButton(QStringLiteral("Cerca Cliente:"), this);
    findCustomer->setFixedWidth(widthFor(findCustomer, 2));
    auto* extract = commandButton(QStringLiteral("&Estrai"), this);
    extract->setToolTip(QStringLiteral("Estrai i documenti (F5)"));

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->addWidget(captionFor(QStringLiteral("Tipo documento:"), type_, this), 0, 0);
    filters->addWidget(type_, 0, 1);
    filters->addWidget(captionFor(QStringLiteral("Periodo:"), period_, this), 0, 2);
    filters->addWidget(period_, 0, 3);
    filters->addWidget(captionFor(QStringLiteral("Da data:"), from_, this), 0, 4);
    filters->addWidget(from_, 0, 5);
    filters->addWidget(captionFor(QStringLiteral("A data:"), to_, this), 0, 6);
    filters->addWidget(to_, 0, 7);
    filters->addWidget(captionFor(QStringLiteral("Cliente:"), customer_, this), 1, 0);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customer_);
    customerRow->addWidget(findCustomer);
    customerRow->addWidget(company_, 1);
    filters->addLayout(customerRow, 1, 1, 1, 7);
    filters->setColumnStretch(8, 1);
    filters->addWidget(extract, 0, 9, 2, 1);

    bindButton(extract, QStringLiteral("Estrai"), &DocumentSearchScreen::extract);
    bindButton(findCustomer, QStringLiteral("CercaCliente"), &DocumentSearchScreen::searchCustomer);
    addKey(QKeySequence(Qt::Key_F5), extract);
    // Choosing a type or a period lists again at once.
    connect(type_, &QComboBox::activated, this, [this](int index) {
        command(QStringLiteral("Estrai"), [this, index] {
            screen_->typeIndex = index;
            screen_->extract();
        });
    });
    connect(period_, &QComboBox::activated, this, [this](int index) {
        command(QStringLiteral("Estrai"), [this, index] {
            screen_->choosePeriod(index);
            screen_->extract();
        });
    });
    return filters;
}

QTableView* DocumentSearchWindow::buildGrid() {
    grid_ = new QTableView(this);
    model_ = new DocumentGridModel(*screen_, run_, grid_);
    grid_->setModel(model_);
    setUpListGrid(grid_, QStringLiteral("Documenti"));
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    const int width = sizeListColumns(grid_, DocumentGridModel::captions(), kWidths);
    header->setSectionResizeMode(Company, QHeaderView::Stretch);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    grid_->setMinimumSize(qMin(width, digit * 120), grid_->fontMetrics().height() * 14);
    grid_->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { screen_->select(current.row()); });
    return grid_;
}

QHBoxLayout* DocumentSearchWindow::buildTotals() {
    const DocumentSearchScreen& s = *screen_;
    auto* totals = new QHBoxLayout;
    auto* count = new QLabel(this);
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
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {open, newDocument, print, references, remove}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    commands->addWidget(close);

    bindButton(open, QStringLiteral("Apri"), &DocumentSearchScreen::open);
    bindButton(newDocument, QStringLiteral("Nuovo"), &DocumentSearchScreen::newDocument);
    bindButton(print, QStringLiteral("Stampa"), &DocumentSearchScreen::print);
    bindButton(references, QStringLiteral("Riferimenti"), &DocumentSearchScreen::editReferences);
    bindButton(remove, QStringLiteral("Elimina"), &DocumentSearchScreen::remove);
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the list closes with it.
        if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
            parentWidget()->close();
        } else {
            QWidget::close();
        }
    });
    addKey(QKeySequence(Qt::Key_F2), newDocument);
    addKey(QKeySequence(Qt::Key_F3), open);
    connect(grid_, &QTableView::doubleClicked, open, &QPushButton::click);
    return commands;
}

void DocumentSearchWindow::bindButton(QPushButton* button, const QString& procName,
                                      std::function<void(DocumentSearchScreen&)> action) {
    connect(button, &QPushButton::clicked, this,
            [this, procName, action] { command(procName, [&] { action(*screen_); }); });
}

void DocumentSearchWindow::addKey(const QKeySequence& sequence, QPushButton* button) {
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

bool DocumentSearchWindow::eventFilter(QObject* watched, QEvent* event) {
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
    binder_->read();
    safely(run_, procName, action);
    showState();
}

void DocumentSearchWindow::showState() {
    binder_->show();
    {
        const QSignalBlocker quiet(grid_->selectionModel());
        model_->reset();
    }
    const int row = screen_->currentRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
}

void registerDocumentListScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(commands::kDocuments, [&run](MainWindow& w) {
        safely(run, DocumentSearchScreen::title(), [&] {
            auto* list = new DocumentSearchWindow(std::make_unique<DocumentSearchScreen>(run), run);
            w.showChild(list);
        });
    });
    dialogs.registerScreen<DocumentReferencesRequest>(
        [&run](const DocumentReferencesRequest& request, QWidget* parent) {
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
