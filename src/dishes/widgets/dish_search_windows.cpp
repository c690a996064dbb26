/*
 * Builds the two dish lookup dialogs over their screen models: DishSearchWindow, a PickerDialog
 * over DishSearch, and DishZoomWindow, a read-only grid over DishZoom. It also has the functions
 * that register and open them. Widgets are tied to fields of the models through a FieldBinder.
 * Commands call read() before acting and show() afterwards, so what the window shows follows the
 * model. The search re-lists only when extract runs. The zoom rebuilds its grid from zoom_.rows()
 * on every filter change. The category and menu-state lists are shared helpers bound to the
 * DishFilters each model exposes.
 */
#include "dishes/widgets/dish_search_windows.h"

#include "dishes/dish_search.h"
#include "frame/decimal.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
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

// These are the procedure names under which the search's and the zoom's work runs through safely.
const QString kSearchProc = QStringLiteral("RicercaPiatti");
const QString kZoomProc = QStringLiteral("ZoomPiatti");

// The category list and the menu-state list the search and the zoom share,
// bound to their filters; `changed`: what a row chosen does at once.
QComboBox* categoryList(DishFilters& filters, FieldBinder& binder, QWidget* parent,
                        std::function<void()> changed = {}) {
    // The binding works on the combo's index, not its text. The order of categoryLines() must
    // therefore match what filters.categoryIndex means. The changed callback is attached only when
    // given: the zoom passes one, the search none.
    auto* combo = new QComboBox(parent);
    combo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    combo->addItems(filters.categoryLines());
    FieldBinder::Binding& binding = binder.choice(
        combo, [&filters] { return filters.categoryIndex; },
        [&filters](int index) { filters.categoryIndex = index; });
    if (changed) {
        binding.onChanged(std::move(changed));
    }
    return combo;
}

// This mirrors categoryList with the fixed menuStates() items, bound by index to
// filters.menuIndex.
QComboBox* menuStateList(DishFilters& filters, FieldBinder& binder, QWidget* parent,
                         std::function<void()> changed = {}) {
    auto* combo = new QComboBox(parent);
    combo->addItems(DishFilters::menuStates());
    FieldBinder::Binding& binding = binder.choice(
        combo, [&filters] { return filters.menuIndex; },
        [&filters](int index) { filters.menuIndex = index; });
    if (changed) {
        binding.onChanged(std::move(changed));
    }
    return combo;
}

// One row: a leading field with its caption, then the category and menu-state lists.
QHBoxLayout* filterRow(const QString& caption, QWidget* leading, int leadingStretch,
                       QComboBox* category, QComboBox* menuState, QWidget* parent) {
    // leadingStretch decides whether the leading field grows. The search passes 0, so its
    // six-digit maximum keeps its fixed width. The zoom passes 1, so its text widens with the
    // window. The category list always takes the spare room.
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
    // A remembered option left: stored at once.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& command) {
        safely(run_, kSearchProc, command);
        binder_->show();
    });
    auto* layout = new QVBoxLayout(this);

    text_ = new QLineEdit(this);
    binder_->text(text_, &search_.text);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(captionFor(QStringLiteral("Testo da cercare:"), text_, this));
    textRow->addWidget(text_, 1);
    layout->addLayout(textRow);

    auto* byDescription = new QRadioButton(QStringLiteral("Ricerca per &Descrizione"), this);
    auto* byCode = new QRadioButton(QStringLiteral("Ricerca per &Codice articolo"), this);
    auto* options = new QButtonGroup(this);
    options->addButton(byDescription);
    options->addButton(byCode);
    // Only the description button writes the flag. The code button has no setter: choosing it
    // unchecks the other through the exclusive group, and its check state is shown as the
    // negation.
    binder_->check(
        byDescription, [this] { return search_.byDescription; },
        [this](bool on) { search_.byDescription = on; });
    binder_->check(byCode, [this] { return !search_.byDescription; });
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(byDescription);
    optionRow->addWidget(byCode);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    // A box bound to a flag of the search; `left`: the option it remembers.
    const auto option = [&](const QString& caption, bool DishSearch::*flag,
                            void (DishSearch::*left)() = nullptr) {
        auto* box = new QCheckBox(caption, this);
        FieldBinder::Binding& binding = binder_->check(
            box, [this, flag] { return search_.*flag; },
            [this, flag](bool on) { search_.*flag = on; });
        if (left != nullptr) {
            binding.onLeft([this, left] { (search_.*left)(); }).leftOnAnyFocusOut();
        }
        layout->addWidget(box);
        return &binding;
    };
    option(QStringLiteral("&Trova anche quelli che contengono i caratteri "
                          "indicati (anche nella descrizione agg.)"),
           &DishSearch::contains);
    option(QStringLiteral("Abilita per default la ricerca per descrizione"),
           &DishSearch::defaultByDescription, &DishSearch::defaultByDescriptionLeft);
    option(QStringLiteral("Non mostrare Descr.Agg.va"), &DishSearch::hideAdditional,
           &DishSearch::hideAdditionalLeft);
    // Stock calculation can be switched off only while the search has not locked it.
    option(QStringLiteral("Disabilita  calcolo giacenze"), &DishSearch::stockDisabled,
           &DishSearch::stockDisabledLeft)
        ->enabledWhen([this] { return !search_.stockLocked; });
    option(QStringLiteral("Calcolo giacenze multianno"), &DishSearch::multiYear);

    // At most six digits are accepted, through the key filter. The field is sized to nine digit
    // widths, for example 9 × 8 px = 72 px. Leaving it calls maximumLeft.
    auto* maximum = new QLineEdit(this);
    maximum->setMaxLength(6);
    maximum->setFixedWidth(maximum->fontMetrics().horizontalAdvance(QLatin1Char('9')) * 9);
    KeyFilter::attach(maximum, KeyFilter::Kind::Digits);
    binder_->text(maximum, &search_.maximum)
        .onLeft([this] { search_.maximumLeft(); })
        .leftOnAnyFocusOut();
    // search.filters is the same object as search_.filters; the parameter is used only because
    // both refer to it.
    auto* category = categoryList(search.filters, *binder_, this);
    auto* menuState = menuStateList(search.filters, *binder_, this);
    layout->addLayout(filterRow(QStringLiteral("Numero massimo da estrarre:"), maximum, 0, category,
                                menuState, this));

    const QString heading = DishSearch::heading();
    list_ = makeList(QStringLiteral("Elenco dei piatti"), 0);
    list_->setAccessibleDescription(heading);
    // The list is at least as wide as the heading plus four spaces, and 18 text lines tall.
    list_->setMinimumWidth(
        list_->fontMetrics().horizontalAdvance(heading + QStringLiteral("    ")));
    list_->setMinimumHeight(list_->fontMetrics().height() * 18);
    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setFont(list_->font());
    // The heading label is indented by the list's frame width, the focus-frame margin and one
    // pixel, so its text starts over the list's text and the heading stays aligned with the lines.
    headingLabel->setIndent(list_->frameWidth() +
                            style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1);
    layout->addWidget(headingLabel);
    layout->addWidget(list_, 1);
    auto* count = new QLabel(this);
    binder_->label(count, [this] { return search_.countText(); });
    layout->addWidget(count);

    auto* extractCommand = commandButton(QStringLiteral("&Estrai"), this);
    auto* chooseCommand = commandButton(QStringLiteral("&Vai articolo selezionato"), this);
    auto* cancelCommand = commandButton(QStringLiteral("Ann&ulla"), this);
    auto* record = commandButton(QStringLiteral("Sc&heda"), this);
    // Sc&heda stays disabled while openRecord_ is empty. setOpenRecord calls show() again so the
    // button picks up the change.
    binder_->button(record).enabledWhen([this] { return static_cast<bool>(openRecord_); });
    auto* menuCommand = commandButton(QStringLiteral("Menu On/Off"), this);
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {extractCommand, chooseCommand, record, menuCommand}) {
        commands->addWidget(button);
    }
    commands->addStretch();
    commands->addWidget(cancelCommand);
    layout->addLayout(commands);

    // When focus is elsewhere, the click only moves focus to the list. Entering the list extracts
    // through listEntered. A click with the list already focused extracts directly.
    connect(extractCommand, &QPushButton::clicked, this, [this] {
        if (list_->hasFocus()) {
            extract();
        } else {
            list_->setFocus(Qt::OtherFocusReason);
        }
    });
    // Choosing only accepts. registerDishPickers reads picked() after exec returns.
    connect(chooseCommand, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelCommand, &QPushButton::clicked, this, &QDialog::reject);
    connect(record, &QPushButton::clicked, this, [this] { openRecord(); });
    connect(menuCommand, &QPushButton::clicked, this, [this] { toggleMenu(); });

    // PageUp and PageDown in the text scroll the list.
    text_->installEventFilter(this);
    // Enter in the text field goes on to the list, which extracts.
    setTabOrder(text_, list_);

    // show() first puts the search's initial values into the widgets, because extract() starts
    // with read() and would otherwise take empty widgets back. extractAtOnce is DishSearch::open's
    // answer. When it is true the window starts on a fresh list; otherwise it shows whatever lines
    // the search holds and starts in the text.
    binder_->show();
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
    binder_->show();
}

// read() sends the typed text and options to the search before extracting. showExtracted runs even
// when the extraction stopped inside safely, and then shows what the search holds.
void DishSearchWindow::extract() {
    binder_->read();
    safely(run_, kSearchProc, [this] { search_.extract(); });
    showExtracted();
}

void DishSearchWindow::showExtracted() {
    PickerDialog::showLines();
    // The count, and an empty maximum that became 100 with the extraction.
    binder_->show();
}

// The row is taken before toggling. Only that line's text is replaced, from search_.lines(), and
// only when toggleMenu reports a change. Nothing is re-extracted, so order and selection stay.
// With no selection the row is -1 and the list is left alone.
void DishSearchWindow::toggleMenu() {
    binder_->read();
    const int row = search_.currentRow();
    bool changed = false;
    safely(run_, kSearchProc, [&] { changed = search_.toggleMenu(); });
    if (changed && row >= 0 && row < list_->count()) {
        list_->item(row)->setText(search_.lines().at(row));
    }
}

// With no current row the code is empty and the record is opened anyway. After the record closes,
// an empty list is left as it is. Otherwise the search extracts again and moves to the line with
// the same code. If that code is gone, the current row stays where extraction left it.
void DishSearchWindow::openRecord() {
    if (!openRecord_) {
        return;
    }
    binder_->read();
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

// PageUp and PageDown are sent to the list as new key events without modifiers. Returning true
// keeps them out of the text. Other keys in the text return false without reaching PickerDialog's
// filter. Events of any other watched object go to PickerDialog.
bool DishSearchWindow::eventFilter(QObject* watched, QEvent* event) {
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

// This returns false, with focus back in the text, whenever the search has no current row.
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

// Categories are loaded before categoryList reads categoryLines(), so the list has its items from
// the start. Unlike the search's binder, this one runs commands under safely without a show()
// afterwards.
DishZoomWindow::DishZoomWindow(DishZoom& zoom, RunContext& run, QWidget* parent)
    : QDialog(parent), zoom_(zoom), run_(run) {
    SetWindowTitle(this, DishZoom::title());
    zoom.filters.loadCategories();
    // The grid follows the filters as they are typed and chosen.
    auto* binder = new FieldBinder(
        this, [this](const std::function<void()>& command) { safely(run_, kZoomProc, command); });
    const auto follow = [this] { showRows(); };
    auto* layout = new QVBoxLayout(this);

    auto* text = new QLineEdit(this);
    // Apostrophes are not accepted, typed or pasted.
    text->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), text));
    // The text field is at least twenty 'M' widths wide.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    // Every change to the text, category or menu state rebuilds the grid through showRows.
    binder->text(text, &zoom_.text).onChanged(follow);
    auto* category = categoryList(zoom.filters, *binder, this, follow);
    auto* menuState = menuStateList(zoom.filters, *binder, this, follow);
    // show() fills the text and both lists from the zoom before the grid exists.
    binder->show();
    layout->addLayout(
        filterRow(QStringLiteral("Testo da cercare:"), text, 1, category, menuState, this));

    grid_ = new QTableView(this);
    model_ = new RowsTableModel({QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                 QStringLiteral("Prezzo1"), QStringLiteral("Prezzo MP"),
                                 QStringLiteral("A Menu")},
                                grid_);
    // The two price columns are right-aligned; the on-menu column is centred.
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
    // Widths are counted in widths of '0'. With 7 px digits, the code column is 98 px and the
    // description 315 px. The description then stretches over any extra width.
    for (const auto& [column, chars] : {std::pair{0, 14}, std::pair{1, 45}, std::pair{2, 12},
                                        std::pair{3, 12}, std::pair{4, 8}}) {
        header->resizeSection(column, digit * chars);
    }
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // The grid is at least 100 digit widths wide and 30 text lines tall.
    grid_->setMinimumSize(digit * 100, grid_->fontMetrics().height() * 30);
    layout->addWidget(grid_, 1);
    auto* commands = new QHBoxLayout;
    auto* close = commandButton(QStringLiteral("&Uscita"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    commands->addStretch();
    commands->addWidget(close);
    layout->addLayout(commands);

    // The first fill waits until model_ exists, because showRows writes into it.
    safely(run_, kZoomProc, follow);
    text->setFocus();
    adjustSize();
    CenterWindow(this);
}

// The rows are fetched once. setRows then builds each grid row from that copy by index.
void DishZoomWindow::showRows() {
    const QList<DishRow> rows = zoom_.rows();
    model_->setRows(static_cast<int>(rows.size()),
                    [&rows](int row) { return zoomRow(rows.at(row)); });
}

// openRecord is copied into the handler and run is held by reference. Each request builds a new
// DishSearch, and open()'s answer decides whether the list is extracted at once. picked stays a
// default PickResult when the work stops inside safely. run.LookupOpen is cleared after safely
// returns, whether or not a dish was chosen.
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

// The zoom model and its window live only for the length of exec.
void openDishZoom(RunContext& run, QWidget* parent) {
    safely(run, kZoomProc, [&] {
        DishZoom zoom(run);
        DishZoomWindow window(zoom, run, parent);
        window.exec();
    });
}

} // namespace velmora
