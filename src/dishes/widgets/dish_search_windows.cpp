#include "dishes/widgets/dish_search_windows.h"

#include "dishes/dish_search.h"
#include "frame/decimal.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"
#include "frame/widgets/rows_table_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kSearchProc = QStringLiteral("RicercaPiatti");
const QString kZoomProc = QStringLiteral("ZoomPiatti");

// The category list and the menu-state list the search and the zoom share.
QComboBox* categoryList(const DishFilters& filters, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    combo->addItems(filters.categoryLines());
    combo->setCurrentIndex(filters.categoryIndex);
    return combo;
}

QComboBox* menuStateList(const DishFilters& filters, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(DishFilters::menuStates());
    combo->setCurrentIndex(filters.menuIndex);
    return combo;
}

// One row: a leading field with its caption, then the category and menu-state lists.
QHBoxLayout* filterRow(const QString& caption, QWidget* leading, int leadingStretch,
                       QComboBox* category, QComboBox* menuState, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(captionFor(caption, leading, parent));
    row->addWidget(leading, leadingStretch);
    row->addSpacing(12);
    row->addWidget(captionFor(QStringLiteral("Categoria:"), category, parent));
    row->addWidget(category, 1);
    row->addSpacing(12);
    row->addWidget(captionFor(QStringLiteral("Stato nel menu':"), menuState, parent));
    row->addWidget(menuState);
    return row;
}

} // namespace

DishSearchWindow::DishSearchWindow(DishSearch& search, RunContext& run, bool extractAtOnce,
                                   QWidget* parent)
    : PickerDialog(search, parent), search_(search), run_(run) {
    SetWindowTitle(this, DishSearch::title());
    auto* layout = new QVBoxLayout(this);

    text_ = new QLineEdit(search.text, this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(captionFor(QStringLiteral("Testo da cercare:"), text_, this));
    textRow->addWidget(text_, 1);
    layout->addLayout(textRow);

    auto* byDescription = new QRadioButton(QStringLiteral("Ricerca per &Descrizione"), this);
    auto* byCode = new QRadioButton(QStringLiteral("Ricerca per &Codice articolo"), this);
    auto* options = new QButtonGroup(this);
    options->addButton(byDescription);
    options->addButton(byCode);
    byDescription->setChecked(search.byDescription);
    byCode->setChecked(!search.byDescription);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(byDescription);
    optionRow->addWidget(byCode);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    auto* contains = new QCheckBox(QStringLiteral("&Trova anche quelli che contengono i caratteri "
                                                  "indicati (anche nella descrizione agg.)"),
                                   this);
    defaultByDescription_ =
        new QCheckBox(QStringLiteral("Abilita per default la ricerca per descrizione"), this);
    hideAdditional_ = new QCheckBox(QStringLiteral("Non mostrare Descr.Agg.va"), this);
    stockDisabled_ = new QCheckBox(QStringLiteral("Disabilita  calcolo giacenze"), this);
    auto* multiYear = new QCheckBox(QStringLiteral("Calcolo giacenze multianno"), this);
    contains->setChecked(search.contains);
    defaultByDescription_->setChecked(search.defaultByDescription);
    hideAdditional_->setChecked(search.hideAdditional);
    stockDisabled_->setChecked(search.stockDisabled);
    stockDisabled_->setEnabled(!search.stockLocked);
    multiYear->setChecked(search.multiYear);
    for (QCheckBox* box :
         {contains, defaultByDescription_, hideAdditional_, stockDisabled_, multiYear}) {
        layout->addWidget(box);
    }

    maximum_ = new QLineEdit(search.maximum, this);
    maximum_->setMaxLength(6);
    maximum_->setFixedWidth(maximum_->fontMetrics().horizontalAdvance(QLatin1Char('9')) * 9);
    KeyFilter::attach(maximum_, KeyFilter::Kind::Digits);
    auto* category = categoryList(search.filters, this);
    auto* menuState = menuStateList(search.filters, this);
    layout->addLayout(filterRow(QStringLiteral("Numero massimo da estrarre:"), maximum_, 0,
                                category, menuState, this));

    const QString heading = DishSearch::heading();
    list_ = makeList(QStringLiteral("Elenco dei piatti"), 0);
    list_->setAccessibleDescription(heading);
    list_->setMinimumWidth(
        list_->fontMetrics().horizontalAdvance(heading + QStringLiteral("    ")));
    list_->setMinimumHeight(list_->fontMetrics().height() * 18);
    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setFont(list_->font());
    headingLabel->setIndent(list_->frameWidth() +
                            style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1);
    layout->addWidget(headingLabel);
    layout->addWidget(list_, 1);
    count_ = new QLabel(search.countText(), this);
    layout->addWidget(count_);

    auto* extractCommand = commandButton(QStringLiteral("&Estrai"), this);
    auto* chooseCommand = commandButton(QStringLiteral("&Vai articolo selezionato"), this);
    auto* cancelCommand = commandButton(QStringLiteral("Ann&ulla"), this);
    record_ = commandButton(QStringLiteral("Sc&heda"), this);
    auto* menuCommand = commandButton(QStringLiteral("Menu On/Off"), this);
    record_->setEnabled(false);
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {extractCommand, chooseCommand, record_, menuCommand}) {
        commands->addWidget(button);
    }
    commands->addStretch();
    commands->addWidget(cancelCommand);
    layout->addLayout(commands);

    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_.text = text; });
    connect(byDescription, &QRadioButton::toggled, this,
            [this](bool on) { search_.byDescription = on; });
    connect(contains, &QCheckBox::toggled, this, [this](bool on) { search_.contains = on; });
    connect(defaultByDescription_, &QCheckBox::toggled, this,
            [this](bool on) { search_.defaultByDescription = on; });
    connect(hideAdditional_, &QCheckBox::toggled, this,
            [this](bool on) { search_.hideAdditional = on; });
    connect(stockDisabled_, &QCheckBox::toggled, this,
            [this](bool on) { search_.stockDisabled = on; });
    connect(multiYear, &QCheckBox::toggled, this, [this](bool on) { search_.multiYear = on; });
    connect(maximum_, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_.maximum = text; });
    connect(category, &QComboBox::currentIndexChanged, this,
            [this](int index) { search_.filters.categoryIndex = index; });
    connect(menuState, &QComboBox::currentIndexChanged, this,
            [this](int index) { search_.filters.menuIndex = index; });
    connect(extractCommand, &QPushButton::clicked, this, [this] {
        if (list_->hasFocus()) {
            extract();
        } else {
            list_->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(chooseCommand, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelCommand, &QPushButton::clicked, this, &QDialog::reject);
    connect(record_, &QPushButton::clicked, this, [this] { openRecord(); });
    connect(menuCommand, &QPushButton::clicked, this, [this] { toggleMenu(); });

    text_->installEventFilter(this);
    for (QWidget* field : std::initializer_list<QWidget*>{defaultByDescription_, hideAdditional_,
                                                          stockDisabled_, maximum_}) {
        field->installEventFilter(this);
    }
    // Enter in the text field goes on to the list, which extracts.
    setTabOrder(text_, list_);

    if (extractAtOnce) {
        extract();
        list_->setFocus();
    } else {
        showExtracted();
        text_->setFocus();
    }
    adjustSize();
    CenterWindow(this);
}

void DishSearchWindow::setOpenRecord(OpenDishRecord openRecord) {
    openRecord_ = std::move(openRecord);
    record_->setEnabled(static_cast<bool>(openRecord_));
}

void DishSearchWindow::extract() {
    safely(run_, kSearchProc, [this] { search_.extract(); });
    showExtracted();
}

void DishSearchWindow::showExtracted() {
    PickerDialog::showLines();
    count_->setText(search_.countText());
    // An empty maximum became 100 with the extraction.
    if (maximum_->text() != search_.maximum) {
        const QSignalBlocker maximumBlocker(maximum_);
        maximum_->setText(search_.maximum);
    }
}

void DishSearchWindow::toggleMenu() {
    const int row = search_.currentRow();
    bool changed = false;
    safely(run_, kSearchProc, [&] { changed = search_.toggleMenu(); });
    if (changed && row >= 0 && row < list_->count()) {
        list_->item(row)->setText(search_.lines().at(row));
    }
}

void DishSearchWindow::openRecord() {
    if (!openRecord_) {
        return;
    }
    const int row = search_.currentRow();
    const QString code =
        row >= 0 && row < search_.rows().size() ? search_.rows().at(row).code : QString();
    openRecord_(code);
    if (list_->count() == 0) {
        return;
    }
    // The record may have changed: list again and stay on the same dish.
    safely(run_, kSearchProc, [this] { search_.extract(); });
    for (int i = 0; i < search_.rows().size(); ++i) {
        if (search_.rows().at(i).code == code) {
            search_.setCurrentRow(i);
            break;
        }
    }
    showExtracted();
}

void DishSearchWindow::leave(QObject* field) {
    safely(run_, kSearchProc, [this, field] {
        if (field == defaultByDescription_) {
            search_.defaultByDescriptionLeft();
        } else if (field == maximum_) {
            search_.maximumLeft();
        } else if (field == stockDisabled_) {
            search_.stockDisabledLeft();
        } else if (field == hideAdditional_) {
            search_.hideAdditionalLeft();
        }
    });
}

bool DishSearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched != list_ && watched != text_) {
        leave(watched);
        return false;
    }
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The list scrolls while the operator stays in the text.
            QKeyEvent scroll(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(list_, &scroll);
            return true;
        }
        return false;
    }
    return PickerDialog::eventFilter(watched, event);
}

bool DishSearchWindow::readyToChoose() {
    if (search_.hasCurrentRow()) {
        return true;
    }
    text_->setFocus(Qt::OtherFocusReason);
    return false;
}

namespace {

// A dish of the zoom as its grid shows it.
RowsTableModel::Row zoomRow(const DishRow& row) {
    // The grid's price columns are amounts: a missing price is 0,00 like a zero one.
    return {{row.code, row.description, input::formatAmount(row.wholePrice.value_or(Decimal())),
             input::formatAmount(row.halfPrice.value_or(Decimal())),
             row.onMenu ? QStringLiteral("Sì") : QStringLiteral("No")}};
}

} // namespace

DishZoomWindow::DishZoomWindow(DishZoom& zoom, RunContext& run, QWidget* parent)
    : QDialog(parent), zoom_(zoom), run_(run) {
    SetWindowTitle(this, DishZoom::title());
    zoom.filters.loadCategories();
    auto* layout = new QVBoxLayout(this);

    auto* text = new QLineEdit(zoom.text, this);
    // Apostrophes are not accepted, typed or pasted.
    text->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), text));
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    auto* category = categoryList(zoom.filters, this);
    auto* menuState = menuStateList(zoom.filters, this);
    layout->addLayout(
        filterRow(QStringLiteral("Testo da cercare:"), text, 1, category, menuState, this));

    grid_ = new QTableView(this);
    model_ = new RowsTableModel({QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                 QStringLiteral("Prezzo1"), QStringLiteral("Prezzo MP"),
                                 QStringLiteral("A Menu")},
                                grid_);
    model_->alignColumns({2, 3}, Qt::AlignRight | Qt::AlignVCenter);
    model_->alignColumns({4}, Qt::AlignCenter);
    grid_->setModel(model_);
    grid_->setAccessibleName(QStringLiteral("Piatti"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    const int digit = grid_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid_->horizontalHeader();
    for (const auto& [column, chars] : {std::pair{0, 14}, std::pair{1, 45}, std::pair{2, 12},
                                        std::pair{3, 12}, std::pair{4, 8}}) {
        header->resizeSection(column, digit * chars);
    }
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setMinimumSize(digit * 100, grid_->fontMetrics().height() * 30);
    layout->addWidget(grid_, 1);
    auto* commands = new QHBoxLayout;
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    connect(text, &QLineEdit::textChanged, this, [this](const QString& typed) {
        zoom_.text = typed;
        refresh();
    });
    connect(category, &QComboBox::currentIndexChanged, this, [this](int index) {
        zoom_.filters.categoryIndex = index;
        refresh();
    });
    connect(menuState, &QComboBox::currentIndexChanged, this, [this](int index) {
        zoom_.filters.menuIndex = index;
        refresh();
    });

    refresh();
    text->setFocus();
    adjustSize();
    CenterWindow(this);
}

void DishZoomWindow::refresh() {
    safely(run_, kZoomProc, [this] {
        const QList<DishRow> rows = zoom_.rows();
        model_->setRows(static_cast<int>(rows.size()),
                        [&rows](int row) { return zoomRow(rows.at(row)); });
    });
}

void registerDishPickers(QtDialogs& dialogs, RunContext& run, OpenDishRecord openRecord) {
    dialogs.registerPicker(PickerKind::DishSearch,
                           [&run, openRecord](const PickRequest& request, QWidget* parent) {
                               PickResult picked;
                               safely(run, kSearchProc, [&] {
                                   DishSearch search(run);
                                   const bool extractAtOnce = search.open(request.argument);
                                   DishSearchWindow window(search, run, extractAtOnce, parent);
                                   window.setOpenRecord(openRecord);
                                   window.exec();
                                   picked = window.picked();
                               });
                               run.LookupOpen = false;
                               return picked;
                           });
}

void openDishZoom(RunContext& run, QWidget* parent) {
    safely(run, kZoomProc, [&] {
        DishZoom zoom(run);
        DishZoomWindow window(zoom, run, parent);
        window.exec();
    });
}

} // namespace velmora
