/*
 * Shows a DocumentEditorScreen as a Qt dialog: the document header, the deferred invoice's period,
 * the lines grid with a line editor under it, the commands and the totals with their VAT
 * breakdown. A FieldBinder ties each widget to a value on the screen. Each user action takes the
 * same path: binder_->read() copies what was typed into the screen, runCommand() calls the
 * screen's method through safely(), and refresh() pushes the screen's state back into the widgets
 * and both grids. After that the window closes if the screen asks for it, or it moves the focus to
 * the field the screen requested. registerDocumentEditor lets QtDialogs open this window for a
 * DocumentEditorRequest and return the document's reference.
 */
#include "documents/widgets/document_editor_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The procedure name handed to safely() for every command this window runs.
const QString kProc = QStringLiteral("GestioneDocumenti");
using Field = DocumentEditorScreen::Field;

QTableView* gridView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    setUpListGrid(view, name);
    return view;
}

// Only horizontal display headings inside the list get text. For example, section 5 of a
// four-heading list returns an empty QVariant, and Qt then falls back to its default.
QVariant headingOf(const QStringList& headings, int section, Qt::Orientation orientation,
                   int role) {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headings.size()) {
        return headings.at(section);
    }
    return {};
}

// The source's values: a bill shows its hall and table, a booking its room,
// stay and guest.
const char* const kSourceCaptions[] = {
    "Id_Conto:", "Sala:", "Tav.:", "Camera:", "Soggiorno:", "Id ospite:", "Riferimento documento:"};

// The fields whose "left" the save key runs first when it has the focus.
const Field kTypedFields[] = {Field::Number,     Field::Date,           Field::Covers,
                              Field::CoverPrice, Field::Customer,       Field::Reference,
                              Field::Discount,   Field::ServicePercent, Field::FromDate,
                              Field::ToDate,     Field::LineCode,       Field::LineQuantity,
                              Field::LinePrice};

} // namespace

// ---- Lines grid

int DocumentLinesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent means a child index, which has no rows.
    return parent.isValid() ? 0 : lines_.count();
}

int DocumentLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DocumentLines::kColumns;
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return headingOf(DocumentLines::headings(), section, orientation, role);
}

QVariant DocumentLinesModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the model's own copy, so a view that asks during a reset never
    // reads past it.
    if (!index.isValid() || index.row() >= lines_.count()) {
        return {};
    }
    // Alignment is answered before the display-role filter, otherwise right-aligned columns would
    // never get it.
    if (role == Qt::TextAlignmentRole && DocumentLines::rightAligned(index.column())) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return lines_.cellText(index.row(), index.column());
}

void DocumentLinesModel::reload() {
    // The grid keeps its own copy: it shows the old lines until the reset begins.
    beginResetModel();
    lines_.reset(screen_.lines());
    endResetModel();
}

// ---- VAT grid

int VatBreakdownModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : slots_.count();
}

int VatBreakdownModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : VatBreakdownLines::kColumns;
}

QVariant VatBreakdownModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return headingOf(VatBreakdownLines::headings(), section, orientation, role);
}

QVariant VatBreakdownModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= slots_.count()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole && VatBreakdownLines::rightAligned(index.column())) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return slots_.cellText(index.row(), index.column());
}

// Like the lines grid, it copies the screen's breakdown between the reset's begin and end.
void VatBreakdownModel::reload() {
    beginResetModel();
    slots_.reset(screen_.totals().breakdown);
    endResetModel();
}

// ---- Window

DocumentEditorWindow::DocumentEditorWindow(DocumentEditorScreen& screen, RunContext& run,
                                           QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    // Hides the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The binder must exist before any build step, because each of them registers its bindings on
    // it. Its callback sends binder-driven actions, such as a field being left, through runCommand
    // as well.
    binder_ = new FieldBinder(
        this, [this](const std::function<void()>& command) { runCommand(command); });
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGroupBox(this);
    auto* grid = new QGridLayout(header);
    // The build order is the on-screen order, top to bottom. All of it must run before refresh(),
    // which uses period_, fiscal_, add_, modify_ and both models.
    buildTypeAndSource(header, grid);
    buildParties(header, grid);
    buildAmounts(header, grid);
    layout->addWidget(header);
    layout->addWidget(buildPeriod());
    buildLines(layout);
    layout->addLayout(buildCommands());
    layout->addLayout(buildTotals());

    // The menu's one entry saves, from its caption or with F12.
    auto* menu = new QMenuBar(this);
    QAction* save = menu->addAction(DocumentEditorScreen::saveMenuCaption());
    save->setShortcut(QKeySequence(Qt::Key_F12));
    save->setShortcutContext(Qt::WindowShortcut);
    layout->setMenuBar(menu);
    connect(save, &QAction::triggered, this, [this] {
        // The focused field is captured before runCommand, because runCommand may move the focus
        // elsewhere.
        binder_->read();
        // The key leaves the focus where it is: the field being typed in is
        // taken as left first, as a click on "Salva Doc" would.
        const Field editing = fieldWithFocus();
        runCommand([this, editing] {
            if (editing != Field::None) {
                screen_.fieldLeft(editing);
            }
            screen_.save();
        });
    });

    refresh();
    // Room for the type with its description and its caption beside it.
    setMinimumWidth(1120);
    adjustSize();
    CenterWindow(this);
    // A saved document's type is disabled, so the focus starts on its date instead.
    focusLater(screen_.inserting ? static_cast<QWidget*>(type_) : field(Field::Date));
}

// Type, number, date, time and the boxes; then where the document comes from.
void DocumentEditorWindow::buildTypeAndSource(QWidget* header, QGridLayout* grid) {
    type_ = new QComboBox(header);
    type_->addItems(screen_.typeChoices());
    type_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    type_->setAccessibleName(QStringLiteral("Documento"));
    binder_
        ->choice(
            type_, [this] { return screen_.typeIndex; },
            [this](int index) { screen_.typeIndex = index; })
        .id(Field::Type)
        .onLeft([this] { screen_.fieldLeft(Field::Type); })
        .enabledWhen([this] { return screen_.inserting && screen_.types().size() > 1; });
    // activated fires even when the same entry is chosen again; only a different index is read in
    // and its change applied at once, without waiting for the focus to leave.
    connect(type_, &QComboBox::activated, this, [this](int index) {
        if (index != screen_.typeIndex) {
            binder_->read();
            runCommand([this] { screen_.fieldLeft(Field::Type); });
        }
    });
    QLineEdit* number = addField(Field::Number, &screen_.head.number, header, 8, 9);
    KeyFilter::attach(number, KeyFilter::Kind::Digits);
    number->setAlignment(Qt::AlignRight);
    QLineEdit* date = lineEdit(header, 10, 10);
    // The date binding is given the run's working year, looked up each time it is needed rather
    // than once.
    binder_->date(date, &screen_.head.date, [this] { return run_.WorkingYear; })
        .id(Field::Date)
        .onLeft([this] { screen_.fieldLeft(Field::Date); });
    // Shown only.
    QLineEdit* time = lineEdit(header, 5, 5);
    time->setReadOnly(true);
    time->setAccessibleName(QStringLiteral("Ora"));
    // A getter alone makes the binding one-way: the time is only shown.
    binder_->text(time, [this] { return screen_.head.time; });
    auto* first = plainRow();
    first->addWidget(captionFor(QStringLiteral("D&ocumento"), type_, header));
    first->addWidget(type_);
    first->addWidget(valueLabel(
                         QStringLiteral("Tipo documento"), header,
                         [this] { return screen_.typeCaption(); }, true),
                     1);
    first->addWidget(captionFor(QStringLiteral("&Numero"), number, header));
    first->addWidget(number);
    first->addWidget(captionFor(QStringLiteral("&Data"), date, header));
    first->addWidget(date);
    first->addWidget(new QLabel(QStringLiteral("Ora"), header));
    first->addWidget(time);
    first->addSpacing(12);
    // Shown only: the document is new, the document is typed by hand.
    for (auto [caption, value] : {std::pair{QStringLiteral("Inserimento"), &screen_.inserting},
                                  std::pair{QStringLiteral("Manuale"), &screen_.manual}}) {
        auto* box = new QCheckBox(caption, header);
        box->setEnabled(false);
        box->setAccessibleName(caption);
        binder_->check(box, [value] { return *value; });
        first->addWidget(box);
    }
    grid->addLayout(first, 0, 0, 1, 2);

    auto* source = plainRow();
    // Each source caption is stored in sourceCaptions_ under its text, and its value label in
    // captions_ under the same text. refresh() looks both up by these exact strings. The value
    // labels get no text function, so only refresh() fills them.
    for (const char* name : kSourceCaptions) {
        auto* caption = new QLabel(QLatin1String(name), header);
        sourceCaptions_.insert(QLatin1String(name), caption);
        source->addWidget(caption);
        source->addWidget(valueLabel(QLatin1String(name), header, {}, true));
        source->addSpacing(10);
    }
    source->addStretch();
    grid->addLayout(source, 1, 0, 1, 2);
}

// The customer and the payment, the heading lines and the free description.
void DocumentEditorWindow::buildParties(QWidget* header, QGridLayout* grid) {
    QLineEdit* customer = addField(Field::Customer, &screen_.head.customer, header, 8, 9);
    QPushButton* customerSearch = lookupButton(QStringLiteral("Cerca Cliente"), header);
    customerSearch->setMaximumWidth(32);
    // The typed code is read in first, so the customer search starts from what is in the field.
    connect(customerSearch, &QPushButton::clicked, this, [this] {
        binder_->read();
        runCommand([this] { screen_.pickCustomer(); });
    });
    auto* customerRow = plainRow();
    customerRow->addWidget(captionFor(QStringLiteral("&Cliente"), customer, header));
    customerRow->addWidget(customer);
    customerRow->addWidget(customerSearch);
    customerRow->addWidget(valueLabel(QStringLiteral("Dati cliente"), header,
                                      [this] { return screen_.customerText(); }),
                           1);
    grid->addLayout(customerRow, 2, 0, 1, 2);

    payment_ = new QComboBox(header);
    payment_->addItems(screen_.paymentEntries());
    payment_->setAccessibleName(QStringLiteral("Pagamento"));
    payment_->setMinimumWidth(widthFor(payment_, 28));
    // Payment has an id but no onLeft: a new choice reaches the screen only when the next action
    // reads the widgets.
    binder_
        ->choice(
            payment_, [this] { return screen_.paymentIndex; },
            [this](int index) { screen_.paymentIndex = index; })
        .id(Field::Payment);
    QLineEdit* reference = addField(Field::Reference, &screen_.head.reference, header, 50, 0);
    auto* paymentRow = plainRow();
    paymentRow->addWidget(captionFor(QStringLiteral("&Pagamento"), payment_, header));
    paymentRow->addWidget(payment_);
    paymentRow->addSpacing(12);
    paymentRow->addWidget(captionFor(QStringLiteral("Ri&ferimento"), reference, header));
    paymentRow->addWidget(reference, 1);
    grid->addLayout(paymentRow, 3, 0, 1, 2);

    grid->addWidget(
        new QLabel(QStringLiteral("Intestatario, indirizzo, città e cod. fiscale"), header), 4, 0,
        1, 2);
    // The three heading lines go to head.heading[0] to [2] on grid rows 5 to 7, with the
    // description on row 8 and the amounts on row 9.
    for (int i = 0; i < 3; ++i) {
        QLineEdit* heading = lineEdit(header, 80, 0);
        heading->setAccessibleName(QStringLiteral("Intestazione %1").arg(i + 1));
        binder_->text(heading, &screen_.head.heading[i]);
        grid->addWidget(heading, 5 + i, 0, 1, 2);
    }
    QLineEdit* description = lineEdit(header, 0, 0);
    description->setAccessibleName(QStringLiteral("Descrizione documento"));
    binder_->text(description, &screen_.head.description);
    grid->addWidget(captionFor(QStringLiteral("Descr&izione"), description, header), 8, 0);
    grid->addWidget(description, 8, 1);
}

// Covers, discount, service, and the box that sends a receipt to the register.
void DocumentEditorWindow::buildAmounts(QWidget* header, QGridLayout* grid) {
    QLineEdit* covers = addField(Field::Covers, &screen_.head.covers, header, 5, 5);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    QLineEdit* coverPrice =
        addField(Field::CoverPrice, &screen_.head.coverPrice, header, 10, 9, true);
    QLineEdit* discount = addField(Field::Discount, &screen_.head.discount, header, 12, 10, true);
    QLineEdit* service =
        addField(Field::ServicePercent, &screen_.head.servicePercent, header, 6, 6, true);
    auto* amounts = plainRow();
    QLabel* coversCaption = captionFor(screen_.coversCaption(), covers, header);
    binder_->label(coversCaption, [this] { return screen_.coversCaption(); });
    amounts->addWidget(coversCaption);
    amounts->addWidget(covers);
    amounts->addWidget(captionFor(QStringLiteral("Pre&zzo:"), coverPrice, header));
    amounts->addWidget(coverPrice);
    amounts->addSpacing(12);
    amounts->addWidget(captionFor(QStringLiteral("&Sconto:"), discount, header));
    amounts->addWidget(discount);
    amounts->addSpacing(12);
    amounts->addWidget(captionFor(QStringLiteral("% Ser&vizio"), service, header));
    amounts->addWidget(service);
    amounts->addStretch();
    fiscal_ = new QCheckBox(QStringLiteral("Stampa su PrintF (COM1)"), header);
    fiscal_->setAccessibleName(fiscal_->text());
    // A tick is kept only while the screen offers fiscal printing; otherwise reading the box
    // stores false.
    binder_
        ->check(
            fiscal_, [this] { return screen_.fiscalPrint; },
            [this](bool on) { screen_.fiscalPrint = screen_.fiscalOffered() && on; })
        .enabledWhen([this] { return screen_.fiscalEnabled(); });
    amounts->addWidget(fiscal_);
    grid->addLayout(amounts, 9, 0, 1, 2);
}

// The deferred invoice's period.
QWidget* DocumentEditorWindow::buildPeriod() {
    period_ = new QGroupBox(this);
    auto* periodRow = new QHBoxLayout(period_);
    QLineEdit* from = lineEdit(period_, 10, 10);
    QLineEdit* to = lineEdit(period_, 10, 10);
    for (auto [edit, f, value] : {std::tuple{from, Field::FromDate, &screen_.head.fromDate},
                                  std::tuple{to, Field::ToDate, &screen_.head.toDate}}) {
        // f is captured by value, so each date's onLeft reports its own field.
        binder_->date(edit, value, [this] { return run_.WorkingYear; }).id(f).onLeft([this, f] {
            screen_.fieldLeft(f);
        });
    }
    QPushButton* generate =
        commandButton(QStringLiteral("Genera da prestazioni de periodo:"), period_);
    connect(generate, &QPushButton::clicked, this, [this] {
        binder_->read();
        runCommand([this] { screen_.generateFromServiceNotes(); });
    });
    periodRow->addWidget(generate);
    periodRow->addWidget(captionFor(QStringLiteral("Da data"), from, period_));
    periodRow->addWidget(from);
    periodRow->addWidget(captionFor(QStringLiteral("A data"), to, period_));
    periodRow->addWidget(to);
    periodRow->addStretch();
    return period_;
}

// The lines' grid and the line editor under it.
void DocumentEditorWindow::buildLines(QVBoxLayout* layout) {
    linesModel_ = new DocumentLinesModel(screen_, this);
    lines_ = gridView(this, linesModel_, QStringLiteral("Righe del documento"));
    lines_->horizontalHeader()->setSectionResizeMode(DocumentLines::Description,
                                                     QHeaderView::Stretch);
    lines_->setColumnWidth(DocumentLines::Code, widthFor(lines_, 10));
    lines_->setColumnWidth(DocumentLines::Notes, widthFor(lines_, 14));
    lines_->setMinimumHeight(lines_->verticalHeader()->defaultSectionSize() * 9);
    // Only a move to a row other than the screen's current one is forwarded. refresh() sets the
    // current row with this model's signals blocked, so its own moves never call moveTo.
    connect(lines_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != screen_.currentRow()) {
                    runCommand([this, r = current.row()] { screen_.moveTo(r); });
                }
            });
    layout->addWidget(lines_, 1);

    // The line's texts go to the model only while a line is being entered.
    const auto editing = [this] { return screen_.mode() != DocumentEditorScreen::Mode::Idle; };
    // It returns the Binding, so callers can chain id() and onLeft() on it.
    const auto lineText = [ this, editing ](QLineEdit * edit, QString * value) -> auto& {
        return binder_
            ->text(
                edit, [value] { return *value; },
                [value, editing](const QString& typed) {
                    if (editing()) {
                        *value = typed;
                    }
                })
            .enabledWhen(editing);
    };
    QLineEdit* code = lineEdit(this, 20, 10);
    lineText(code, &screen_.lineCode).id(Field::LineCode).onLeft([this] {
        screen_.fieldLeft(Field::LineCode);
    });
    // The F3 key itself is handled in eventFilter().
    code->installEventFilter(this); // F3: the dish search
    QLineEdit* description = lineEdit(this, 60, 0);
    description->setAccessibleName(QStringLiteral("Descrizione riga"));
    lineText(description, &screen_.lineDescription);
    auto* halfPortion = new QCheckBox(QStringLiteral("Mezza"), this);
    halfPortion->setAccessibleName(QStringLiteral("Mezza porzione"));
    binder_
        ->check(
            halfPortion, [this] { return screen_.lineHalfPortion; },
            [this, editing](bool on) {
                if (editing()) {
                    screen_.lineHalfPortion = on;
                }
            })
        .enabledWhen(editing);
    // Ticking the box looks the article up again, as leaving its code does.
    connect(halfPortion, &QCheckBox::toggled, this, [this, editing](bool on) {
        if (on != screen_.lineHalfPortion && editing()) {
            binder_->read();
            runCommand([this] { screen_.fieldLeft(Field::LineCode); });
        }
    });
    QLineEdit* quantity = lineEdit(this, 9, 7);
    QLineEdit* price = lineEdit(this, 12, 10);
    // Quantity and price share the decimal key filter, right alignment and their own onLeft.
    for (auto [edit, f, value] : {std::tuple{quantity, Field::LineQuantity, &screen_.lineQuantity},
                                  std::tuple{price, Field::LinePrice, &screen_.linePrice}}) {
        KeyFilter::attach(edit, KeyFilter::Kind::Decimal);
        edit->setAlignment(Qt::AlignRight);
        lineText(edit, value).id(f).onLeft([this, f] { screen_.fieldLeft(f); });
    }
    auto* entry = plainRow();
    entry->addWidget(captionFor(QStringLiteral("Articolo"), code, this));
    entry->addWidget(code);
    entry->addWidget(description, 1);
    entry->addWidget(halfPortion);
    entry->addWidget(captionFor(QStringLiteral("Q.tà"), quantity, this));
    entry->addWidget(quantity);
    entry->addWidget(captionFor(QStringLiteral("Prezzo"), price, this));
    entry->addWidget(price);
    entry->addWidget(new QLabel(QStringLiteral("Totale"), this));
    QLabel* lineTotal = valueLabel(
        QStringLiteral("Totale riga"), this, [this] { return screen_.lineTotalText(); }, true);
    lineTotal->setMinimumWidth(widthFor(lineTotal, 10));
    lineTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entry->addWidget(lineTotal);
    layout->addLayout(entry);
}

QHBoxLayout* DocumentEditorWindow::buildCommands() {
    using Mode = DocumentEditorScreen::Mode;
    auto* commands = plainRow();
    // "&Aggiungi" and "&Modifica" read "&Annulla" while their line is open;
    // their accessible names stay.
    add_ = addCommand(
        QStringLiteral("&Aggiungi"), [this] { screen_.add(); },
        [this] { return screen_.canAdd() || screen_.mode() == Mode::Adding; });
    modify_ = addCommand(
        QStringLiteral("&Modifica"), [this] { screen_.modify(); },
        [this] { return screen_.canModify() || screen_.mode() == Mode::Editing; });
    commands->addWidget(add_);
    commands->addWidget(modify_);
    commands->addWidget(addCommand(
        QStringLiteral("&Registra"), [this] { screen_.saveLine(); },
        [this] { return screen_.canSaveLine(); }));
    commands->addWidget(addCommand(
        QStringLiteral("&Elimina"), [this] { screen_.deleteLine(); },
        [this] { return screen_.canDelete(); }));
    // Trova is enabled only while a line is open.
    commands->addWidget(addCommand(
        QStringLiteral("&Trova"), [this] { screen_.findArticle(); },
        [this] { return screen_.mode() != Mode::Idle; }));
    commands->addStretch();
    auto* secondary = new QCheckBox(QStringLiteral("Stampa Report secondario"), this);
    secondary->setAccessibleName(secondary->text());
    binder_->check(
        secondary, [this] { return screen_.secondaryReport; },
        [this](bool on) { screen_.secondaryReport = on; });
    commands->addWidget(secondary);
    commands->addWidget(addCommand(
        QStringLiteral("Salva Doc"), [this] { screen_.save(); },
        [this] { return screen_.canSave(); }));
    // Uscita is built apart from the others because it must close the dialog when exit() agrees.
    // It still joins commands_, so command() can find it.
    QPushButton* exit = commandButton(QStringLiteral("&Uscita"), this);
    connect(exit, &QPushButton::clicked, this, [this] {
        binder_->read();
        bool left = false;
        // The capture by reference holds only because runCommand runs the lambda before it
        // returns.
        runCommand([&] { left = screen_.exit(); });
        if (left) {
            accept();
        }
    });
    commands_.append(exit);
    commands->addWidget(exit);
    return commands;
}

// The totals and the VAT breakdown.
QHBoxLayout* DocumentEditorWindow::buildTotals() {
    using Amount = Decimal (*)(const documents::DocumentTotals&);
    // Builds a two-column grid of captions and bold value labels. Each value label is registered
    // under prefix plus caption and recomputes its Amount from screen_.totals() on every refresh.
    // The "Totali " prefix gives the left-hand labels distinct names in captions_.
    const auto amounts = [this](const QString& prefix,
                                std::initializer_list<std::pair<const char*, Amount>> rows) {
        auto* column = new QGridLayout;
        int r = 0;
        for (const auto& [name, amount] : rows) {
            column->addWidget(new QLabel(QLatin1String(name), this), r, 0);
            QLabel* value = valueLabel(
                prefix + QLatin1String(name), this,
                [this, amount] { return input::formatAmount(amount(screen_.totals())); }, true);
            value->setMinimumWidth(widthFor(value, 12));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            column->addWidget(value, r++, 1);
        }
        return column;
    };
    using Totals = documents::DocumentTotals;
    auto* bottom = plainRow();
    bottom->addLayout(amounts(QStringLiteral("Totali "),
                              {{"Totale:", [](const Totals& t) { return t.lines; }},
                               {"Coperti:", [](const Totals& t) { return t.covers; }},
                               {"A pagare:", [](const Totals& t) { return t.toPay; }}}));
    bottom->addSpacing(16);
    vatModel_ = new VatBreakdownModel(screen_, this);
    QTableView* vat = gridView(this, vatModel_, QStringLiteral("Riepilogo IVA"));
    // The columns before Description fit their contents, and Description takes the rest of the
    // width.
    for (int column = 0; column < VatBreakdownLines::Description; ++column) {
        vat->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    vat->horizontalHeader()->setSectionResizeMode(VatBreakdownLines::Description,
                                                  QHeaderView::Stretch);
    vat->setMinimumWidth(widthFor(vat, 56));
    // Room for six rows of the default height, plus a few pixels.
    vat->setFixedHeight(vat->verticalHeader()->defaultSectionSize() * 6 + 4);
    // The VAT grid is left out of keyboard focus.
    vat->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(vat, 1);
    bottom->addSpacing(16);
    bottom->addLayout(
        amounts({}, {{"Tot_Imponibile:", [](const Totals& t) { return t.taxable; }},
                     {"Tot_Imposta:", [](const Totals& t) { return t.vat; }},
                     {"Tot_Imponibile+Imposta:", [](const Totals& t) { return t.taxable + t.vat; }},
                     {"Escluso IVA:", [](const Totals& t) { return t.outsideVat; }}}));
    return bottom;
}

// Amount fields take only decimal keys and align right. Leaving any field made here calls the
// screen's fieldLeft with its Field.
QLineEdit* DocumentEditorWindow::addField(Field f, QString* value, QWidget* parent, int maxLength,
                                          int characters, bool amount) {
    QLineEdit* edit = lineEdit(parent, maxLength, characters);
    if (amount) {
        KeyFilter::attach(edit, KeyFilter::Kind::Decimal);
        edit->setAlignment(Qt::AlignRight);
    }
    FieldBinder::Binding& binding =
        binder_->text(edit, value).id(f).onLeft([this, f] { screen_.fieldLeft(f); });
    if (f == Field::Number) {
        // The number of a saved document stays.
        binding.readOnlyWhen([this] { return !screen_.inserting; });
    }
    return edit;
}

QLabel* DocumentEditorWindow::valueLabel(const QString& accessibleName, QWidget* parent,
                                         std::function<QString()> text, bool bold) {
    // Every value label is registered in captions_ under its accessible name, including labels
    // without a text function that refresh() fills by name.
    QLabel* label = velmora::valueLabel(parent, accessibleName, bold);
    if (text) {
        binder_->label(label, std::move(text));
    }
    captions_.insert(accessibleName, label);
    return label;
}

// A command button reads the widgets before its command runs. It is listed in commands_ so that
// command() can find it by accessible name.
QPushButton* DocumentEditorWindow::addCommand(const QString& caption,
                                              const std::function<void()>& command,
                                              std::function<bool()> enabled) {
    QPushButton* button = commandButton(caption, this);
    binder_->button(button).enabledWhen(std::move(enabled));
    connect(button, &QPushButton::clicked, this, [this, command] {
        binder_->read();
        runCommand(command);
    });
    commands_.append(button);
    return button;
}

// Null when the widget bound to f is not a line edit, such as the type combo, or when nothing is
// bound to f.
QLineEdit* DocumentEditorWindow::field(Field field) const {
    return qobject_cast<QLineEdit*>(binder_->widget(field));
}

// A linear search over the listed buttons; null when no button has that name.
QPushButton* DocumentEditorWindow::command(const QString& accessibleName) const {
    for (QPushButton* b : commands_) {
        if (b->accessibleName() == accessibleName) {
            return b;
        }
    }
    return nullptr;
}

void DocumentEditorWindow::runCommand(const std::function<void()>& command) {
    safely(run_, kProc, command);
    // refresh runs after every command, so both grids and all bound widgets show the screen's
    // state before the close or focus requests are handled.
    refresh();
    // A receipt sent to the register is done with.
    if (screen_.closeRequested()) {
        accept();
        return;
    }
    // The close request is checked first; the focus request is taken only when the window stays
    // open.
    if (const Field f = screen_.takeFocusRequest(); f != Field::None) {
        binder_->focus(f);
    }
}

// Only the typed fields count: a focused combo, check box or button, or no focus at all, gives
// None.
DocumentEditorScreen::Field DocumentEditorWindow::fieldWithFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    for (Field f : kTypedFields) {
        if (focus != nullptr && binder_->widget(f) == focus) {
            return f;
        }
    }
    return Field::None;
}

void DocumentEditorWindow::refresh() {
    SetWindowTitle(this, screen_.title());
    // Pushes every bound value and enabled state into the widgets before the captions and grids
    // that depend on the screen's mode.
    binder_->show();
    add_->setText(screen_.addCaption());
    modify_->setText(screen_.modifyCaption());
    // A bill shows its hall and table, a booking its room, stay and guest.
    const bool hotel = screen_.isHotel();
    sourceCaptions_[QStringLiteral("Id_Conto:")]->setText(hotel ? QStringLiteral("Prenotazione:")
                                                                : QStringLiteral("Id_Conto:"));
    for (const char* name : {"Sala:", "Tav.:"}) {
        sourceCaptions_[QLatin1String(name)]->setVisible(!hotel);
        captions_[QLatin1String(name)]->setVisible(!hotel);
    }
    for (const char* name : {"Camera:", "Soggiorno:", "Id ospite:"}) {
        sourceCaptions_[QLatin1String(name)]->setVisible(hotel);
        captions_[QLatin1String(name)]->setVisible(hotel);
    }
    // Ids of zero or below show as empty: a document with no guest shows a blank "Id ospite:".
    const auto idText = [](int id) { return id > 0 ? QString::number(id) : QString(); };
    captions_[QStringLiteral("Id_Conto:")]->setText(idText(screen_.sourceId()));
    captions_[QStringLiteral("Sala:")]->setText(screen_.hall());
    captions_[QStringLiteral("Tav.:")]->setText(screen_.table());
    captions_[QStringLiteral("Camera:")]->setText(screen_.room());
    captions_[QStringLiteral("Soggiorno:")]->setText(screen_.stayText());
    captions_[QStringLiteral("Id ospite:")]->setText(idText(screen_.guestId()));
    captions_[QStringLiteral("Riferimento documento:")]->setText(screen_.reference());
    period_->setVisible(screen_.deferredInvoice());
    fiscal_->setVisible(screen_.fiscalOffered());

    linesModel_->reload();
    vatModel_->reload();
    if (screen_.currentRow() >= 0) {
        // Blocking the selection model keeps this programmatic move from reaching
        // currentRowChanged and calling moveTo again.
        const QSignalBlocker quiet(lines_->selectionModel());
        lines_->setCurrentIndex(linesModel_->index(screen_.currentRow(), 0));
    }
    // The grid is disabled while a line is open, so the current row cannot change in the middle of
    // an entry.
    lines_->setEnabled(screen_.mode() == DocumentEditorScreen::Mode::Idle);
}

void DocumentEditorWindow::reject() {
    // Esc drops the line being entered; the window is left through "&Uscita".
    if (screen_.mode() != DocumentEditorScreen::Mode::Idle) {
        // add() is called whichever line mode is open, and the dialog stays open.
        runCommand([this] { screen_.add(); });
        return;
    }
    // With no line open, Esc takes the same path as "&Uscita": the dialog closes only when exit()
    // agrees.
    binder_->read();
    bool left = false;
    runCommand([&] { left = screen_.exit(); });
    if (left) {
        QDialog::reject();
    }
}

bool DocumentEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only F3 pressed in the line code field is consumed; every other key and watched object goes
    // on to QDialog.
    if (watched == field(Field::LineCode) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        binder_->read();
        runCommand([this] { screen_.findArticle(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void registerDocumentEditor(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen<DocumentEditorRequest>(
        [&run](const DocumentEditorRequest& request, QWidget* parent) {
            ScreenResult result;
            safely(run, kProc, [&] {
                DocumentEditorScreen screen(run);
                // When the screen cannot open the request, no window is shown and the default
                // result is returned.
                if (!screen.open(request)) {
                    return;
                }
                DocumentEditorWindow window(screen, run, parent);
                window.exec();
                // The result is accepted whenever the screen holds a reference after the window
                // has closed, however it was closed; the reference is also returned under
                // "reference".
                result.accepted = !screen.reference().isEmpty();
                result.values.insert(QStringLiteral("reference"), screen.reference());
            });
            return result;
        });
}

} // namespace velmora
