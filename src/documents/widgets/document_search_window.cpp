#include "documents/widgets/document_search_window.h"

#include "documents/document_reference_screen.h"
#include "documents/document_search_screen.h"
#include "documents/widgets/document_reference_dialog.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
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
    DocumentSearchScreen& s = *screen_;

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(8);

    type_ = new QComboBox(this);
    type_->addItems(DocumentSearchScreen::typeChoices());
    type_->setCurrentIndex(s.typeIndex);
    period_ = new QComboBox(this);
    period_->addItems(DocumentSearchScreen::periodChoices());
    period_->setCurrentIndex(s.periodIndex());
    from_ = lineEdit(this, 10, 10);
    from_->setText(s.fromDate);
    to_ = lineEdit(this, 10, 10);
    to_->setText(s.toDate);
    for (QLineEdit* date : {from_, to_}) {
        DateField::attach(date, [this] { return run_.WorkingYear; });
    }
    customer_ = lineEdit(this, 8, 9);
    auto* findCustomer = lookupButton(QStringLiteral("Cerca Cliente:"), this);
    findCustomer->setFixedWidth(widthFor(findCustomer, 2));
    company_ = new QLabel(this);
    company_->setMinimumWidth(widthFor(company_, 24));
    auto* extract = commandButton(QStringLiteral("&Estrai"), this);
    extract->setToolTip(QStringLiteral("Estrai i documenti (F5)"));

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
    layout->addLayout(filters);

    grid_ = new QTableView(this);
    model_ = new DocumentGridModel(s, run_, grid_);
    grid_->setModel(model_);
    setUpListGrid(grid_, QStringLiteral("Documenti"));
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    const int width = sizeListColumns(grid_, DocumentGridModel::captions(), kWidths);
    header->setSectionResizeMode(Company, QHeaderView::Stretch);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    grid_->setMinimumSize(qMin(width, digit * 120), grid_->fontMetrics().height() * 14);
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    auto* totals = new QHBoxLayout;
    count_ = new QLabel(this);
    total_ = new QLabel(this);
    taxable_ = new QLabel(this);
    vat_ = new QLabel(this);
    totals->addWidget(count_);
    totals->addStretch();
    for (const auto& [caption, label] : {std::pair{QStringLiteral("Totale documenti:"), total_},
                                         std::pair{QStringLiteral("Imponibile:"), taxable_},
                                         std::pair{QStringLiteral("Iva:"), vat_}}) {
        label->setMinimumWidth(widthFor(label, 12));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::StyledPanel);
        totals->addWidget(captionFor(caption, label, this));
        totals->addWidget(label);
    }
    layout->addLayout(totals);

    auto* commands = new QHBoxLayout;
    auto* open = commandButton(QStringLiteral("&Apri (F3)"), this);
    auto* newDocument = commandButton(QStringLiteral("&Nuovo (F2)"), this);
    auto* print = commandButton(QStringLiteral("&Stampa"), this);
    auto* references = commandButton(QStringLiteral("&Riferimenti"), this);
    auto* remove = commandButton(QStringLiteral("E&limina"), this);
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    for (QPushButton* b : {open, newDocument, print, references, remove}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    auto bind = [this](QPushButton* button, const QString& procName,
                       std::function<void(DocumentSearchScreen&)> action) {
        connect(button, &QPushButton::clicked, this,
                [this, procName, action] { command(procName, [&] { action(*screen_); }); });
    };
    bind(extract, QStringLiteral("Estrai"), [](DocumentSearchScreen& d) { d.extract(); });
    bind(open, QStringLiteral("Apri"), [](DocumentSearchScreen& d) { d.open(); });
    bind(newDocument, QStringLiteral("Nuovo"), [](DocumentSearchScreen& d) { d.newDocument(); });
    bind(print, QStringLiteral("Stampa"), [](DocumentSearchScreen& d) { d.print(); });
    bind(references, QStringLiteral("Riferimenti"),
         [](DocumentSearchScreen& d) { d.editReferences(); });
    bind(remove, QStringLiteral("Elimina"), [](DocumentSearchScreen& d) { d.remove(); });
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the list closes with it.
        if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
            parentWidget()->close();
        } else {
            QWidget::close();
        }
    });
    connect(findCustomer, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("CercaCliente"), [this] { screen_->searchCustomer(); });
    });

    auto key = [this](const QKeySequence& sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    key(QKeySequence(Qt::Key_F2), newDocument);
    key(QKeySequence(Qt::Key_F3), open);
    key(QKeySequence(Qt::Key_F5), extract);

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
    connect(customer_, &QLineEdit::editingFinished, this, [this] {
        if (customer_->text().trimmed().toUpper() == screen_->customer) {
            return;
        }
        command(QStringLiteral("Cliente"), [this] { screen_->customerLeft(); });
    });
    connect(grid_, &QTableView::doubleClicked, open, &QPushButton::click);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { screen_->select(current.row()); });

    command(QStringLiteral("Estrai"), [this] { screen_->extract(); });
    type_->setFocus();
}

DocumentSearchWindow::~DocumentSearchWindow() = default;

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

void DocumentSearchWindow::readFilters() {
    DocumentSearchScreen& s = *screen_;
    s.typeIndex = type_->currentIndex();
    s.fromDate = from_->text();
    s.toDate = to_->text();
    s.customer = customer_->text();
}

void DocumentSearchWindow::command(const QString& procName, const std::function<void()>& action) {
    readFilters();
    safely(run_, procName, action);
    showState();
}

void DocumentSearchWindow::showState() {
    const DocumentSearchScreen& s = *screen_;
    from_->setText(s.fromDate);
    to_->setText(s.toDate);
    from_->setReadOnly(!s.datesEditable());
    to_->setReadOnly(!s.datesEditable());
    period_->setCurrentIndex(s.periodIndex());
    customer_->setText(s.customer);
    company_->setText(s.customerName());
    {
        const QSignalBlocker quiet(grid_->selectionModel());
        model_->reset();
    }
    const int row = s.currentRow();
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
    const DocumentTotals& t = s.totals();
    total_->setText(DocumentSearchScreen::totalText(t.total));
    taxable_->setText(DocumentSearchScreen::totalText(t.taxable));
    vat_->setText(DocumentSearchScreen::totalText(t.vat));
    count_->setText(t.count == 1 ? QStringLiteral("1 documento")
                                 : QStringLiteral("%1 documenti").arg(t.count));
}

void registerDocumentListScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    window.registerOpener(Command::Documents, [&run](MainWindow& w) {
        safely(run, DocumentSearchScreen::title(), [&] {
            auto* list = new DocumentSearchWindow(std::make_unique<DocumentSearchScreen>(run), run);
            w.showChild(list);
        });
    });
    dialogs.registerScreen(
        ScreenKind::DocumentReferences, [&run](const ScreenRequest& request, QWidget* parent) {
            ScreenResult result;
            safely(run, DocumentReferenceScreen::title(), [&] {
                DocumentReferenceScreen screen(
                    run, request.params.value(QStringLiteral("reference")).toString());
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
