#include "documents/widgets/document_editor_window.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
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

const QString kProc = QStringLiteral("GestioneDocumenti");
using Field = DocumentEditorScreen::Field;

QTableView* gridView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    setUpListGrid(view, name);
    return view;
}

} // namespace

// ---- Lines grid

int DocumentLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int DocumentLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 7;
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"Articolo", "Descrizione", "Mezza", "Quantita",
                                           "PrezzoUn", "Totale",      "Note"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7) {
        return QLatin1String(captions[section]);
    }
    return {};
}

QVariant DocumentLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) {
        return {};
    }
    const documents::WorkLine& l = lines_[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 5) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case 0:
        return l.codart;
    case 1:
        return l.desart;
    case 2:
        return l.mezzaPorzione ? QStringLiteral("Sì") : QString();
    case 3:
        return l.codart.isEmpty() && l.totale.isZero() ? QString()
                                                       : input::formatDocumentQuantity(l.quantita);
    case 4:
        return l.codart.isEmpty() && l.totale.isZero() ? QString()
                                                       : input::formatAmount(l.prezzoUn);
    case 5:
        return l.codart.isEmpty() && l.totale.isZero() ? QString() : input::formatAmount(l.totale);
    default:
        return l.note;
    }
}

void DocumentLinesModel::reload() {
    // The grid keeps its own copy: it shows the old lines until the reset begins.
    beginResetModel();
    lines_ = screen_.lines();
    endResetModel();
}

// ---- VAT grid

int VatBreakdownModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(slots_.size());
}

int VatBreakdownModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant VatBreakdownModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"COD.", "Imponibile", " % ", "Imposta", "Descrizione"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5) {
        return QLatin1String(captions[section]);
    }
    return {};
}

QVariant VatBreakdownModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= slots_.size()) {
        return {};
    }
    const documents::VatSlot& s = slots_[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() >= 1 && index.column() <= 3) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case 0:
        return s.code;
    case 1:
        return input::formatAmount(s.taxable);
    case 2:
        return input::formatDocumentQuantity(s.rate);
    case 3:
        return input::formatAmount(s.vat);
    default:
        return s.description;
    }
}

void VatBreakdownModel::reload() {
    beginResetModel();
    slots_ = screen_.totals().breakdown;
    endResetModel();
}

// ---- Window

DocumentEditorWindow::DocumentEditorWindow(DocumentEditorScreen& screen, RunContext& run,
                                           QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    // Type, number, date, time and the boxes.
    auto* header = new QGroupBox(this);
    auto* grid = new QGridLayout(header);
    type_ = new QComboBox(header);
    type_->addItems(screen_.typeChoices());
    type_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    type_->setAccessibleName(QStringLiteral("Documento"));
    type_->installEventFilter(this);
    connect(type_, &QComboBox::activated, this, [this](int index) {
        if (index != screen_.typeIndex) {
            readWidgets();
            act([this] { screen_.fieldLeft(Field::Type); });
        }
    });
    QLineEdit* number = addField(Field::Number, header, 8, 9);
    KeyFilter::attach(number, KeyFilter::Kind::Digits);
    number->setAlignment(Qt::AlignRight);
    QLineEdit* date = addField(Field::Date, header, 10, 10);
    DateField::attach(date, [this] { return run_.WorkingYear; });
    QLineEdit* time = lineEdit(header, 5, 5);
    time->setReadOnly(true);
    time->setAccessibleName(QStringLiteral("Ora"));
    time_ = time;
    inserting_ = new QCheckBox(QStringLiteral("Inserimento"), header);
    manual_ = new QCheckBox(QStringLiteral("Manuale"), header);
    for (QCheckBox* box : {inserting_, manual_}) {
        box->setEnabled(false);
        box->setAccessibleName(box->text());
    }
    auto* first = plainRow();
    first->addWidget(captionFor(QStringLiteral("D&ocumento"), type_, header));
    first->addWidget(type_);
    first->addWidget(valueLabel(QStringLiteral("Tipo documento"), header, true), 1);
    first->addWidget(captionFor(QStringLiteral("&Numero"), number, header));
    first->addWidget(number);
    first->addWidget(captionFor(QStringLiteral("&Data"), date, header));
    first->addWidget(date);
    first->addWidget(new QLabel(QStringLiteral("Ora"), header));
    first->addWidget(time);
    first->addSpacing(12);
    first->addWidget(inserting_);
    first->addWidget(manual_);
    grid->addLayout(first, 0, 0, 1, 2);

    // Where the document comes from.
    auto* source = plainRow();
    for (const char* name : {"Id_Conto:", "Sala:", "Tav.:", "Camera:", "Soggiorno:", "Id ospite:",
                             "Riferimento documento:"}) {
        auto* caption = new QLabel(QLatin1String(name), header);
        sourceCaptions_.insert(QLatin1String(name), caption);
        source->addWidget(caption);
        source->addWidget(valueLabel(QLatin1String(name), header, true));
        source->addSpacing(10);
    }
    source->addStretch();
    grid->addLayout(source, 1, 0, 1, 2);

    // Customer and payment.
    QLineEdit* customer = addField(Field::Customer, header, 8, 9);
    QPushButton* customerSearch = lookupButton(QStringLiteral("Cerca Cliente"), header);
    customerSearch->setMaximumWidth(32);
    connect(customerSearch, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.pickCustomer(); });
    });
    auto* customerRow = plainRow();
    customerRow->addWidget(captionFor(QStringLiteral("&Cliente"), customer, header));
    customerRow->addWidget(customer);
    customerRow->addWidget(customerSearch);
    customerRow->addWidget(valueLabel(QStringLiteral("Dati cliente"), header), 1);
    grid->addLayout(customerRow, 2, 0, 1, 2);

    payment_ = new QComboBox(header);
    payment_->addItems(screen_.paymentEntries());
    payment_->setAccessibleName(QStringLiteral("Pagamento"));
    payment_->setMinimumWidth(widthFor(payment_, 28));
    QLineEdit* reference = addField(Field::Reference, header, 50, 0);
    auto* paymentRow = plainRow();
    paymentRow->addWidget(captionFor(QStringLiteral("&Pagamento"), payment_, header));
    paymentRow->addWidget(payment_);
    paymentRow->addSpacing(12);
    paymentRow->addWidget(captionFor(QStringLiteral("Ri&ferimento"), reference, header));
    paymentRow->addWidget(reference, 1);
    grid->addLayout(paymentRow, 3, 0, 1, 2);

    // The heading lines and the free description.
    grid->addWidget(
        new QLabel(QStringLiteral("Intestatario, indirizzo, città e cod. fiscale"), header), 4, 0,
        1, 2);
    for (int i = 0; i < 3; ++i) {
        heading_[i] = lineEdit(header, 80, 0);
        heading_[i]->setAccessibleName(QStringLiteral("Intestazione %1").arg(i + 1));
        grid->addWidget(heading_[i], 5 + i, 0, 1, 2);
    }
    description_ = lineEdit(header, 0, 0);
    description_->setAccessibleName(QStringLiteral("Descrizione documento"));
    grid->addWidget(captionFor(QStringLiteral("Descr&izione"), description_, header), 8, 0);
    grid->addWidget(description_, 8, 1);

    // Covers, discount, service.
    QLineEdit* covers = addField(Field::Covers, header, 5, 5);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    QLineEdit* coverPrice = addField(Field::CoverPrice, header, 10, 9, true);
    QLineEdit* discount = addField(Field::Discount, header, 12, 10, true);
    QLineEdit* service = addField(Field::ServicePercent, header, 6, 6, true);
    auto* amounts = plainRow();
    coversCaption_ = captionFor(screen_.coversCaption(), covers, header);
    amounts->addWidget(coversCaption_);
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
    amounts->addWidget(fiscal_);
    grid->addLayout(amounts, 9, 0, 1, 2);
    layout->addWidget(header);

    // The deferred invoice's period.
    period_ = new QGroupBox(this);
    auto* periodRow = new QHBoxLayout(period_);
    QLineEdit* from = addField(Field::FromDate, period_, 10, 10);
    QLineEdit* to = addField(Field::ToDate, period_, 10, 10);
    DateField::attach(from, [this] { return run_.WorkingYear; });
    DateField::attach(to, [this] { return run_.WorkingYear; });
    QPushButton* generate =
        commandButton(QStringLiteral("Genera da prestazioni de periodo:"), period_);
    connect(generate, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.generateFromServiceNotes(); });
    });
    periodRow->addWidget(generate);
    periodRow->addWidget(captionFor(QStringLiteral("Da data"), from, period_));
    periodRow->addWidget(from);
    periodRow->addWidget(captionFor(QStringLiteral("A data"), to, period_));
    periodRow->addWidget(to);
    periodRow->addStretch();
    layout->addWidget(period_);

    // The lines.
    linesModel_ = new DocumentLinesModel(screen_, this);
    lines_ = gridView(this, linesModel_, QStringLiteral("Righe del documento"));
    lines_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lines_->setColumnWidth(0, widthFor(lines_, 10));
    lines_->setColumnWidth(6, widthFor(lines_, 14));
    lines_->setMinimumHeight(lines_->verticalHeader()->defaultSectionSize() * 9);
    connect(lines_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != screen_.currentRow()) {
                    act([this, r = current.row()] { screen_.moveTo(r); });
                }
            });
    layout->addWidget(lines_, 1);

    // The line editor.
    auto* entry = plainRow();
    QLineEdit* code = addField(Field::LineCode, this, 20, 10);
    lineDescription_ = lineEdit(this, 60, 0);
    lineDescription_->setAccessibleName(QStringLiteral("Descrizione riga"));
    halfPortion_ = new QCheckBox(QStringLiteral("Mezza"), this);
    halfPortion_->setAccessibleName(QStringLiteral("Mezza porzione"));
    connect(halfPortion_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != screen_.lineHalfPortion && screen_.mode() != DocumentEditorScreen::Mode::Idle) {
            readWidgets();
            act([this] { screen_.fieldLeft(Field::LineCode); });
        }
    });
    QLineEdit* quantity = addField(Field::LineQuantity, this, 9, 7, true);
    QLineEdit* price = addField(Field::LinePrice, this, 12, 10, true);
    entry->addWidget(captionFor(QStringLiteral("Articolo"), code, this));
    entry->addWidget(code);
    entry->addWidget(lineDescription_, 1);
    entry->addWidget(halfPortion_);
    entry->addWidget(captionFor(QStringLiteral("Q.tà"), quantity, this));
    entry->addWidget(quantity);
    entry->addWidget(captionFor(QStringLiteral("Prezzo"), price, this));
    entry->addWidget(price);
    entry->addWidget(new QLabel(QStringLiteral("Totale"), this));
    QLabel* lineTotal = valueLabel(QStringLiteral("Totale riga"), this, true);
    lineTotal->setMinimumWidth(widthFor(lineTotal, 10));
    lineTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entry->addWidget(lineTotal);
    layout->addLayout(entry);

    // Commands.
    auto* commands = plainRow();
    commands->addWidget(addCommand(QStringLiteral("&Aggiungi"), [this] { screen_.add(); }));
    commands->addWidget(addCommand(QStringLiteral("&Modifica"), [this] { screen_.modify(); }));
    commands->addWidget(addCommand(QStringLiteral("&Registra"), [this] { screen_.storeLine(); }));
    commands->addWidget(addCommand(QStringLiteral("&Elimina"), [this] { screen_.deleteLine(); }));
    commands->addWidget(addCommand(QStringLiteral("&Trova"), [this] { screen_.findArticle(); }));
    commands->addStretch();
    secondary_ = new QCheckBox(QStringLiteral("Stampa Report secondario"), this);
    secondary_->setAccessibleName(secondary_->text());
    commands->addWidget(secondary_);
    commands->addWidget(addCommand(QStringLiteral("Salva Doc"), [this] { screen_.save(); }));
    QPushButton* exit = commandButton(QStringLiteral("&Uscita"), this);
    connect(exit, &QPushButton::clicked, this, [this] {
        readWidgets();
        bool left = false;
        act([&] { left = screen_.exit(); });
        if (left) {
            accept();
        }
    });
    commands_.append(exit);
    commands->addWidget(exit);
    layout->addLayout(commands);

    // Totals and the VAT breakdown.
    auto* bottom = plainRow();
    auto* totals = new QGridLayout;
    int r = 0;
    for (const char* name : {"Totale:", "Coperti:", "A pagare:"}) {
        totals->addWidget(new QLabel(QLatin1String(name), this), r, 0);
        QLabel* value = valueLabel(QStringLiteral("Totali ") + QLatin1String(name), this, true);
        value->setMinimumWidth(widthFor(value, 12));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(value, r++, 1);
    }
    bottom->addLayout(totals);
    bottom->addSpacing(16);
    vatModel_ = new VatBreakdownModel(screen_, this);
    QTableView* vat = gridView(this, vatModel_, QStringLiteral("Riepilogo IVA"));
    for (int column = 0; column < 4; ++column) {
        vat->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    vat->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    vat->setMinimumWidth(widthFor(vat, 56));
    vat->setFixedHeight(vat->verticalHeader()->defaultSectionSize() * 6 + 4);
    vat->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(vat, 1);
    bottom->addSpacing(16);
    auto* vatTotals = new QGridLayout;
    r = 0;
    for (const char* name : {"Tot_Imponibile:", "Tot_Imposta:", "Tot_Imponibile+Imposta:"}) {
        vatTotals->addWidget(new QLabel(QLatin1String(name), this), r, 0);
        QLabel* value = valueLabel(QLatin1String(name), this, true);
        value->setMinimumWidth(widthFor(value, 12));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vatTotals->addWidget(value, r++, 1);
    }
    bottom->addLayout(vatTotals);
    layout->addLayout(bottom);

    // The menu's one entry saves, from its caption or with F12.
    auto* menu = new QMenuBar(this);
    QAction* save = menu->addAction(DocumentEditorScreen::saveMenuCaption());
    save->setShortcut(QKeySequence(Qt::Key_F12));
    save->setShortcutContext(Qt::WindowShortcut);
    layout->setMenuBar(menu);
    connect(save, &QAction::triggered, this, [this] {
        readWidgets();
        // The key leaves the focus where it is: the field being typed in is
        // taken as left first, as a click on "Salva Doc" would.
        const Field editing = fieldWithFocus();
        act([this, editing] {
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
    focusLater(screen_.inserting ? static_cast<QWidget*>(type_) : fields_.value(Field::Date));
}

QLineEdit* DocumentEditorWindow::addField(Field f, QWidget* parent, int maxLength, int characters,
                                          bool amount) {
    QLineEdit* edit = lineEdit(parent, maxLength, characters);
    if (amount) {
        KeyFilter::attach(edit, KeyFilter::Kind::Decimal);
        edit->setAlignment(Qt::AlignRight);
    }
    edit->installEventFilter(this);
    fields_.insert(f, edit);
    return edit;
}

QLabel* DocumentEditorWindow::valueLabel(const QString& accessibleName, QWidget* parent,
                                         bool bold) {
    QLabel* label = velmora::valueLabel(parent, accessibleName, bold);
    captions_.insert(accessibleName, label);
    return label;
}

QPushButton* DocumentEditorWindow::addCommand(const QString& caption,
                                              const std::function<void()>& action) {
    QPushButton* button = commandButton(caption, this);
    connect(button, &QPushButton::clicked, this, [this, action] {
        readWidgets();
        act(action);
    });
    commands_.append(button);
    return button;
}

QPushButton* DocumentEditorWindow::command(const QString& accessibleName) const {
    for (QPushButton* b : commands_) {
        if (b->accessibleName() == accessibleName) {
            return b;
        }
    }
    return nullptr;
}

void DocumentEditorWindow::act(const std::function<void()>& action) {
    safely(run_, kProc, action);
    refresh();
    // A receipt sent to the register is done with.
    if (screen_.closeRequested()) {
        accept();
        return;
    }
    const Field f = screen_.takeFocus();
    if (f == Field::Payment) {
        focusLater(payment_);
    } else if (f == Field::Type) {
        focusLater(type_);
    } else if (f != Field::None) {
        focusLater(fields_.value(f));
    }
}

DocumentEditorScreen::Field DocumentEditorWindow::fieldWithFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        if (it.value() == focus) {
            return it.key();
        }
    }
    return Field::None;
}

void DocumentEditorWindow::readWidgets() {
    auto& h = screen_.head;
    h.number = fields_[Field::Number]->text();
    h.date = fields_[Field::Date]->text();
    h.customer = fields_[Field::Customer]->text();
    h.reference = fields_[Field::Reference]->text();
    h.covers = fields_[Field::Covers]->text();
    h.coverPrice = fields_[Field::CoverPrice]->text();
    h.discount = fields_[Field::Discount]->text();
    h.servicePercent = fields_[Field::ServicePercent]->text();
    h.fromDate = fields_[Field::FromDate]->text();
    h.toDate = fields_[Field::ToDate]->text();
    h.description = description_->text();
    for (int i = 0; i < 3; ++i) {
        h.heading[i] = heading_[i]->text();
    }
    screen_.typeIndex = type_->currentIndex();
    screen_.paymentIndex = payment_->currentIndex();
    screen_.secondaryReport = secondary_->isChecked();
    screen_.fiscalPrint = screen_.fiscalOffered() && fiscal_->isChecked();
    if (screen_.mode() != DocumentEditorScreen::Mode::Idle) {
        screen_.lineCode = fields_[Field::LineCode]->text();
        screen_.lineDescription = lineDescription_->text();
        screen_.lineQuantity = fields_[Field::LineQuantity]->text();
        screen_.linePrice = fields_[Field::LinePrice]->text();
        screen_.lineHalfPortion = halfPortion_->isChecked();
    }
}

void DocumentEditorWindow::refresh() {
    SetWindowTitle(this, screen_.title());
    const auto& h = screen_.head;
    const QList<QPair<Field, QString>> values{{Field::Number, h.number},
                                              {Field::Date, h.date},
                                              {Field::Customer, h.customer},
                                              {Field::Reference, h.reference},
                                              {Field::Covers, h.covers},
                                              {Field::CoverPrice, h.coverPrice},
                                              {Field::Discount, h.discount},
                                              {Field::ServicePercent, h.servicePercent},
                                              {Field::FromDate, h.fromDate},
                                              {Field::ToDate, h.toDate},
                                              {Field::LineCode, screen_.lineCode},
                                              {Field::LineQuantity, screen_.lineQuantity},
                                              {Field::LinePrice, screen_.linePrice}};
    for (const auto& [f, text] : values) {
        QLineEdit* edit = fields_.value(f);
        if (edit != nullptr && edit->text() != text) {
            edit->setText(text);
        }
    }
    time_->setText(h.time);
    for (int i = 0; i < 3; ++i) {
        if (heading_[i]->text() != h.heading[i]) {
            heading_[i]->setText(h.heading[i]);
        }
    }
    if (description_->text() != h.description) {
        description_->setText(h.description);
    }
    if (lineDescription_->text() != screen_.lineDescription) {
        lineDescription_->setText(screen_.lineDescription);
    }
    {
        const QSignalBlocker quiet(halfPortion_);
        halfPortion_->setChecked(screen_.lineHalfPortion);
    }
    type_->setCurrentIndex(screen_.typeIndex);
    type_->setEnabled(screen_.inserting && screen_.types().size() > 1);
    payment_->setCurrentIndex(screen_.paymentIndex);
    inserting_->setChecked(screen_.inserting);
    manual_->setChecked(screen_.manual);
    coversCaption_->setText(screen_.coversCaption());
    fields_[Field::Number]->setReadOnly(!screen_.inserting);

    captions_[QStringLiteral("Tipo documento")]->setText(screen_.typeCaption());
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
    captions_[QStringLiteral("Id_Conto:")]->setText(
        screen_.sourceId() > 0 ? QString::number(screen_.sourceId()) : QString());
    captions_[QStringLiteral("Sala:")]->setText(screen_.hall());
    captions_[QStringLiteral("Tav.:")]->setText(screen_.table());
    captions_[QStringLiteral("Camera:")]->setText(screen_.room());
    captions_[QStringLiteral("Soggiorno:")]->setText(screen_.stayText());
    captions_[QStringLiteral("Id ospite:")]->setText(
        screen_.guestId() > 0 ? QString::number(screen_.guestId()) : QString());
    captions_[QStringLiteral("Riferimento documento:")]->setText(screen_.reference());
    captions_[QStringLiteral("Dati cliente")]->setText(screen_.customerText());
    captions_[QStringLiteral("Totale riga")]->setText(screen_.lineTotalText());
    const auto& t = screen_.totals();
    captions_[QStringLiteral("Totali Totale:")]->setText(input::formatAmount(t.lines));
    captions_[QStringLiteral("Totali Coperti:")]->setText(input::formatAmount(t.covers));
    captions_[QStringLiteral("Totali A pagare:")]->setText(input::formatAmount(t.toPay));
    captions_[QStringLiteral("Tot_Imponibile:")]->setText(input::formatAmount(t.taxable));
    captions_[QStringLiteral("Tot_Imposta:")]->setText(input::formatAmount(t.vat));
    captions_[QStringLiteral("Tot_Imponibile+Imposta:")]->setText(
        input::formatAmount(t.taxable + t.vat));
    period_->setVisible(screen_.deferredInvoice());
    fiscal_->setVisible(screen_.fiscalOffered());
    fiscal_->setChecked(screen_.fiscalPrint);
    fiscal_->setEnabled(screen_.fiscalEnabled());

    linesModel_->reload();
    vatModel_->reload();
    if (screen_.currentRow() >= 0) {
        const QSignalBlocker quiet(lines_->selectionModel());
        lines_->setCurrentIndex(linesModel_->index(screen_.currentRow(), 0));
    }
    const bool idle = screen_.mode() == DocumentEditorScreen::Mode::Idle;
    lines_->setEnabled(idle);
    for (Field f : {Field::LineCode, Field::LineQuantity, Field::LinePrice}) {
        fields_[f]->setEnabled(!idle);
    }
    lineDescription_->setEnabled(!idle);
    halfPortion_->setEnabled(!idle);
    QPushButton* add = command(QStringLiteral("Aggiungi"));
    QPushButton* modify = command(QStringLiteral("Modifica"));
    add->setText(screen_.addCaption());
    modify->setText(screen_.modifyCaption());
    add->setEnabled(screen_.canAdd() || screen_.mode() == DocumentEditorScreen::Mode::Adding);
    modify->setEnabled(screen_.canModify() ||
                       screen_.mode() == DocumentEditorScreen::Mode::Editing);
    command(QStringLiteral("Registra"))->setEnabled(screen_.canStore());
    command(QStringLiteral("Elimina"))->setEnabled(screen_.canDelete());
    command(QStringLiteral("Trova"))->setEnabled(!idle);
    command(QStringLiteral("Salva Doc"))->setEnabled(screen_.canSave());
}

void DocumentEditorWindow::reject() {
    // Esc drops the line being entered; the window is left through "&Uscita".
    if (screen_.mode() != DocumentEditorScreen::Mode::Idle) {
        act([this] { screen_.add(); });
        return;
    }
    readWidgets();
    bool left = false;
    act([&] { left = screen_.exit(); });
    if (left) {
        QDialog::reject();
    }
}

bool DocumentEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fields_.value(Field::LineCode) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        readWidgets();
        act([this] { screen_.findArticle(); });
        return true;
    }
    if (leftByOperator(event)) {
        if (watched == type_) {
            readWidgets();
            act([this] { screen_.fieldLeft(Field::Type); });
        } else {
            for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
                if (it.value() == watched) {
                    const Field left = it.key();
                    readWidgets();
                    act([&] { screen_.fieldLeft(left); });
                    break;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void registerDocumentEditor(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen(
        ScreenKind::DocumentEditor, [&run](const ScreenRequest& request, QWidget* parent) {
            ScreenResult result;
            safely(run, kProc, [&] {
                DocumentEditorScreen screen(run);
                if (!screen.open(request.params)) {
                    return;
                }
                DocumentEditorWindow window(screen, run, parent);
                window.exec();
                result.accepted = !screen.reference().isEmpty();
                result.values.insert(QStringLiteral("reference"), screen.reference());
            });
            return result;
        });
}

} // namespace velmora
