#include "restaurant/widgets/bill_windows.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"
#include "restaurant/booking_picker_screen.h"
#include "restaurant/widgets/bill_print_box.h"
#include "restaurant/widgets/booking_picker_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kOpenProc = QStringLiteral("ApriConto");
const QString kBillProc = QStringLiteral("GestioneConto");

QLabel* boldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// ---- BillLinesModel

BillLinesModel::BillLinesModel(BillLines& lines, QObject* parent)
    : QAbstractTableModel(parent), lines_(lines) {
    lines_.setListener(this);
}

BillLinesModel::~BillLinesModel() {
    lines_.setListener(nullptr);
}

int BillLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lines_.count();
}

int BillLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BillLines::kColumns;
}

QVariant BillLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.count()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return lines_.text(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (BillLines::rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant BillLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < BillLines::kColumns) {
        return BillLines::headings().at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- OpenBillDialog

OpenBillDialog::OpenBillDialog(OpenBillScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    using Field = OpenBillScreen::Field;
    SetWindowTitle(this, OpenBillScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(form);

    auto add = [&](Field f, int maxLength, int characters) {
        QLineEdit* edit = lineEdit(this, maxLength, characters);
        edit->installEventFilter(this);
        fields_.insert(f, edit);
        return edit;
    };
    auto row = [&] {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        return line;
    };

    // Hall and id
    hall_ = boldLabel(this);
    hall_->setAccessibleName(QStringLiteral("Sala"));
    id_ = boldLabel(this);
    id_->setAccessibleName(QStringLiteral("id"));
    auto* hallRow = row();
    hallRow->addWidget(hall_);
    hallRow->addStretch();
    hallRow->addWidget(new QLabel(QStringLiteral("id:"), this));
    hallRow->addWidget(id_);
    form->addRow(QStringLiteral("Sala:"), hallRow);

    // Date and time
    QLineEdit* date = add(Field::Date, 10, 10);
    DateField::attach(date, [this] { return run_.WorkingYear; });
    QLineEdit* hours = add(Field::Hours, 2, 2);
    QLineEdit* minutes = add(Field::Minutes, 2, 2);
    for (QLineEdit* edit : {hours, minutes}) {
        KeyFilter::attach(edit, KeyFilter::Kind::Digits);
        edit->setAlignment(Qt::AlignRight);
    }
    hours->setAccessibleName(QStringLiteral("Ore"));
    minutes->setAccessibleName(QStringLiteral("Minuti"));
    meal_ = boldLabel(this);
    meal_->setAccessibleName(QStringLiteral("Pranzo o cena"));
    auto* timeRow = row();
    timeRow->addWidget(date);
    timeRow->addSpacing(16);
    timeRow->addWidget(captionFor(QStringLiteral("&Ora:"), hours, this));
    hours->setAccessibleName(QStringLiteral("Ore"));
    timeRow->addWidget(hours);
    timeRow->addWidget(new QLabel(QStringLiteral(":"), this));
    timeRow->addWidget(minutes);
    timeRow->addSpacing(16);
    timeRow->addWidget(meal_);
    timeRow->addStretch();
    form->addRow(captionFor(QStringLiteral("&Data:"), date, this), timeRow);

    // Table and covers
    QLineEdit* table = add(Field::Table, 10, 6);
    QLineEdit* covers = add(Field::Covers, 3, 4);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    auto* tableRow = row();
    tableRow->addWidget(table);
    tableRow->addSpacing(16);
    tableRow->addWidget(captionFor(QStringLiteral("C&operti:"), covers, this));
    tableRow->addWidget(covers);
    tableRow->addStretch();
    form->addRow(captionFor(QStringLiteral("&Tavolo:"), table, this), tableRow);

    // Waiter: the list and the text it fills
    waiterList_ = new QComboBox(this);
    waiterList_->addItem(QString());
    waiterList_->addItems(screen_.waiterList());
    waiterList_->setMinimumWidth(widthFor(waiterList_, 16));
    waiterList_->installEventFilter(this);
    QLineEdit* waiter = add(Field::Waiter, 10, 8);
    waiter->setAccessibleName(QStringLiteral("Codice cameriere"));
    auto* waiterRow = row();
    waiterRow->addWidget(waiterList_);
    waiterRow->addWidget(captionFor(QStringLiteral("Codi&ce:"), waiter, this));
    waiterRow->addWidget(waiter);
    waiterRow->addStretch();
    form->addRow(captionFor(QStringLiteral("Ca&meriere:"), waiterList_, this), waiterRow);
    waiterList_->setAccessibleName(QStringLiteral("Elenco camerieri"));
    // A waiter chosen in the list shows its code at once, whatever is pressed next.
    connect(waiterList_, &QComboBox::activated, this, [this] {
        readWidgets();
        screen_.leave(OpenBillScreen::Field::WaiterList);
        showFields();
    });

    QLineEdit* reference = add(Field::Reference, 50, 0);
    form->addRow(captionFor(QStringLiteral("Ri&ferimento:"), reference, this), reference);
    QLineEdit* notes = add(Field::Notes, 255, 0);
    form->addRow(captionFor(QStringLiteral("&Note:"), notes, this), notes);

    // Guest
    QLineEdit* guest = add(Field::Guest, 9, 8);
    KeyFilter::attach(guest, KeyFilter::Kind::Digits);
    guest->setAlignment(Qt::AlignRight);
    auto* guestSearch = lookupButton(QStringLiteral("Cerca Ospite"), this);
    guestSearch->setMaximumWidth(32);
    guestName_ = new QLabel(this);
    guestName_->setAccessibleName(QStringLiteral("Nominativo ospite"));
    guestAddress_ = new QLabel(this);
    guestAddress_->setAccessibleName(QStringLiteral("Indirizzo ospite"));
    guestPhones_ = new QLabel(this);
    guestPhones_->setAccessibleName(QStringLiteral("Telefoni ospite"));
    auto* guestRow = row();
    guestRow->addWidget(guest);
    guestRow->addWidget(guestSearch);
    guestRow->addWidget(guestName_, 1);
    form->addRow(captionFor(QStringLiteral("Osp&ite:"), guest, this), guestRow);
    form->addRow(QString(), guestAddress_);
    form->addRow(QString(), guestPhones_);
    guestRows_ = form;

    // Customer
    QLineEdit* customer = add(Field::Customer, 8, 9);
    auto* customerSearch = lookupButton(QStringLiteral("Cerca Cliente"), this);
    customerSearch->setMaximumWidth(32);
    customerName_ = new QLabel(this);
    customerName_->setAccessibleName(QStringLiteral("Ragione sociale"));
    auto* customerRow = row();
    customerRow->addWidget(customer);
    customerRow->addWidget(customerSearch);
    customerRow->addWidget(customerName_, 1);
    form->addRow(captionFor(QStringLiteral("C&liente:"), customer, this), customerRow);
    connect(guestSearch, &QPushButton::clicked, this, [this] {
        readWidgets();
        guarded([this] { screen_.pickGuest(); });
        showFields();
    });
    connect(customerSearch, &QPushButton::clicked, this, [this] {
        readWidgets();
        guarded([this] { screen_.pickCustomer(); });
        showFields();
    });

    auto* commands = new QHBoxLayout;
    save_ = commandButton(QStringLiteral("&Registra"), this);
    cancel_ = commandButton(QStringLiteral("&Annulla"), this);
    commands->addStretch();
    commands->addWidget(save_);
    commands->addWidget(cancel_);
    layout->addSpacing(8);
    layout->addLayout(commands);

    connect(save_, &QPushButton::clicked, this, [this] {
        readWidgets();
        bool saved = false;
        guarded([&] { saved = screen_.save(); });
        showFields();
        if (saved) {
            accept();
        } else {
            focusRequested();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Enter goes from field to field in this order, then to "&Registra".
    QWidget* chain[] = {date,        hours,    minutes,        table, covers,
                        waiterList_, waiter,   reference,      notes, guest,
                        guestSearch, customer, customerSearch, save_, cancel_};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    showFields();
    setMinimumWidth(560);
    adjustSize();
    CenterWindow(this);
    table->setFocus();
}

QLineEdit* OpenBillDialog::field(OpenBillScreen::Field field) const {
    return fields_.value(field);
}

void OpenBillDialog::guarded(const std::function<void()>& action) {
    safely(run_, kOpenProc, action);
}

void OpenBillDialog::readWidgets() {
    using Field = OpenBillScreen::Field;
    screen_.date = fields_[Field::Date]->text();
    screen_.hours = fields_[Field::Hours]->text();
    screen_.minutes = fields_[Field::Minutes]->text();
    screen_.table = fields_[Field::Table]->text();
    screen_.covers = fields_[Field::Covers]->text();
    screen_.waiter = fields_[Field::Waiter]->text();
    screen_.reference = fields_[Field::Reference]->text();
    screen_.notes = fields_[Field::Notes]->text();
    screen_.guestId = fields_[Field::Guest]->text();
    screen_.customer = fields_[Field::Customer]->text();
    screen_.waiterIndex = waiterList_->currentIndex() - 1;
}

void OpenBillDialog::showFields() {
    using Field = OpenBillScreen::Field;
    const QList<QPair<Field, QString>> values{
        {Field::Date, screen_.date},           {Field::Hours, screen_.hours},
        {Field::Minutes, screen_.minutes},     {Field::Table, screen_.table},
        {Field::Covers, screen_.covers},       {Field::Waiter, screen_.waiter},
        {Field::Reference, screen_.reference}, {Field::Notes, screen_.notes},
        {Field::Guest, screen_.guestId},       {Field::Customer, screen_.customer}};
    for (const auto& [f, text] : values) {
        QLineEdit* edit = fields_[f];
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
    if (waiterList_->currentIndex() != screen_.waiterIndex + 1) {
        waiterList_->setCurrentIndex(screen_.waiterIndex + 1);
    }
    hall_->setText(screen_.hall());
    id_->setText(screen_.idCaption());
    meal_->setText(screen_.mealCaption());
    customerName_->setText(screen_.customerName());
    guestName_->setText(screen_.guestName());
    guestAddress_->setText(screen_.guestAddress());
    guestPhones_->setText(screen_.guestPhones());
    // The guest's address and phones take room only when there is a guest.
    guestRows_->setRowVisible(guestAddress_, !screen_.guestAddress().isEmpty());
    guestRows_->setRowVisible(guestPhones_, !screen_.guestPhones().isEmpty());
}

void OpenBillDialog::focusRequested() {
    const OpenBillScreen::Field f = screen_.takeFocusRequest();
    if (f == OpenBillScreen::Field::WaiterList) {
        focusLater(waiterList_);
    } else if (f != OpenBillScreen::Field::None) {
        focusLater(fields_.value(f));
    }
}

bool OpenBillDialog::eventFilter(QObject* watched, QEvent* event) {
    if (leftByOperator(event) && QApplication::focusWidget() != cancel_) {
        OpenBillScreen::Field left = OpenBillScreen::Field::None;
        if (watched == waiterList_) {
            left = OpenBillScreen::Field::WaiterList;
        } else {
            for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
                if (it.value() == watched) {
                    left = it.key();
                }
            }
        }
        if (left != OpenBillScreen::Field::None) {
            readWidgets();
            guarded([&] { screen_.leave(left); });
            showFields();
            focusRequested();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- BillWindow

BillWindow::BillWindow(BillScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    SetWindowTitle(this, screen_.title());
    // Left only through "&Uscita", which stores the bill's state.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());

    grid_ = new QTableView(this);
    gridModel_ = new BillLinesModel(screen_.lines(), grid_);
    grid_->setModel(gridModel_);
    setUpListGrid(grid_, QStringLiteral("Righe del conto"));
    QHeaderView* columns = grid_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(BillLines::Description, QHeaderView::Stretch);
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 9);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != screen_.currentRow()) {
                    guarded([&] { screen_.moveTo(current.row()); });
                    refresh();
                }
            });
    layout->addWidget(grid_, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(buildEditor(), 1);
    lower->addWidget(buildTotals());
    layout->addLayout(lower);

    auto* commandRow = new QHBoxLayout;
    buildCommands(commandRow);
    layout->addLayout(commandRow);

    // Enter: code, quantity, weight (when weighed), then "&Registra"; the
    // rest of the line after it.
    QWidget* chain[] = {fields_[BillScreen::Field::Code],
                        pickDish_,
                        fields_[BillScreen::Field::Quantity],
                        fields_[BillScreen::Field::Weight],
                        save_,
                        course_,
                        half_,
                        fields_[BillScreen::Field::Price],
                        fields_[BillScreen::Field::Description],
                        fields_[BillScreen::Field::Notes],
                        add_,
                        modify_,
                        delete_,
                        exit_,
                        grid_};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    // The notes are the last field a waiter fills: Enter there saves the
    // line, whereas the next button in the chain would cancel it.
    FieldNavigation::setEnterTarget(fields_[BillScreen::Field::Notes], save_);
    refresh();
    // Its working size, within smaller screens.
    const QScreen* display = QWidget::screen();
    const QRect area = display != nullptr ? display->availableGeometry() : QRect(0, 0, 1080, 720);
    resize(std::min(1080, area.width() - 20), std::min(720, area.height() - 40));
    CenterWindow(this);
    (add_->isEnabled() ? add_ : exit_)->setFocus();
}

void BillWindow::showLocked(QLineEdit* edit, bool locked) {
    // A field that cannot be typed in looks like the window, not like paper.
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, palette().color(locked ? QPalette::Window : QPalette::Base));
    edit->setPalette(colours);
}

QLineEdit* BillWindow::headerField(const QString& caption, int width, BillScreen::Field field,
                                   int maxLength) {
    auto* edit = lineEdit(this, maxLength, width);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (field != BillScreen::Field::None) {
        edit->installEventFilter(this);
        headerFields_.insert(field, edit);
    }
    QString name = caption;
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    edit->setAccessibleName(name);
    header_.insert(name, edit);
    return edit;
}

QLabel* BillWindow::valueLabel(const QString& accessibleName) {
    QLabel* label = velmora::valueLabel(this, accessibleName);
    captions_.insert(accessibleName, label);
    return label;
}

QWidget* BillWindow::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral("Conto"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    auto put = [&](int row, int column, const QString& caption, QWidget* value, int span = 1) {
        auto* label = new QLabel(caption, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, column);
        grid->addWidget(value, row, column + 1, 1, span);
    };
    // Widgets side by side; the last one takes the spare width.
    auto pair = [&](QWidget* first, QWidget* second, QWidget* third = nullptr) {
        auto* holder = new QWidget(box);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(first);
        if (second != nullptr) {
            line->addWidget(second, third == nullptr ? 1 : 0);
        }
        if (third != nullptr) {
            line->addWidget(third, 1);
        }
        return holder;
    };

    put(0, 0, QStringLiteral("Sala:"), headerField(QStringLiteral("Sala"), 6));
    put(0, 2, QStringLiteral("Tavolo:"), headerField(QStringLiteral("Tavolo"), 6));
    put(0, 4, QStringLiteral("Data:"), headerField(QStringLiteral("Data"), 10));
    put(0, 6, QStringLiteral("id:"), headerField(QStringLiteral("id"), 8));
    QLabel* state = boldLabel(box);
    state->setAccessibleName(QStringLiteral("Stato"));
    state->setStyleSheet(QStringLiteral("color: #b00000;"));
    captions_.insert(QStringLiteral("Stato"), state);
    grid->addWidget(state, 0, 8, 1, 2);

    using Field = BillScreen::Field;
    QLineEdit* hours = headerField(QStringLiteral("Ore"), 2, Field::Hours, 2);
    QLineEdit* minutes = headerField(QStringLiteral("Minuti"), 2, Field::Minutes, 2);
    KeyFilter::attach(hours, KeyFilter::Kind::Digits);
    KeyFilter::attach(minutes, KeyFilter::Kind::Digits);
    QLabel* meal = valueLabel(QStringLiteral("Pranzo o cena"));
    auto* time = new QWidget(box);
    auto* timeLine = new QHBoxLayout(time);
    timeLine->setContentsMargins(0, 0, 0, 0);
    timeLine->addWidget(hours);
    timeLine->addWidget(new QLabel(QStringLiteral(":"), time));
    timeLine->addWidget(minutes);
    timeLine->addSpacing(8);
    timeLine->addWidget(meal);
    timeLine->addStretch();
    put(1, 0, QStringLiteral("Ora:"), time);
    QLineEdit* covers = headerField(QStringLiteral("Coperti"), 4, Field::Covers, 3);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    put(1, 2, QStringLiteral("Coperti:"), covers);
    QLineEdit* coverPrice = headerField(QStringLiteral("Prezzo coperto"), 8, Field::CoverPrice, 12);
    KeyFilter::attach(coverPrice, KeyFilter::Kind::Decimal);
    coverPrice->setAlignment(Qt::AlignRight);
    put(1, 4, QStringLiteral("Prezzo:"), coverPrice);
    test_ = new QCheckBox(QStringLiteral("Test"), box);
    test_->setAccessibleName(QStringLiteral("Test"));
    connect(test_, &QCheckBox::clicked, this, [this](bool on) {
        guarded([&] { screen_.setTestFlag(on); });
        refresh();
    });
    grid->addWidget(test_, 1, 6, 1, 2);

    // "Modifica" unlocks the header and, while it is unlocked, cancels.
    modifyHeader_ = commandButton(QStringLiteral("Mod&ifica"), box);
    saveHeader_ = commandButton(QStringLiteral("&Salva"), box);
    connect(modifyHeader_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (screen_.headerEditable()) {
                screen_.cancelHeader();
            } else {
                screen_.modifyHeader();
            }
        });
        refresh();
        focusRequested();
    });
    connect(saveHeader_, &QPushButton::clicked, this, [this] {
        readHeaderWidgets();
        guarded([this] { screen_.saveHeader(); });
        refresh();
        focusRequested();
    });
    auto* headerCommands = new QHBoxLayout;
    headerCommands->addStretch();
    headerCommands->addWidget(modifyHeader_);
    headerCommands->addWidget(saveHeader_);
    grid->addLayout(headerCommands, 1, 8, 1, 2);

    put(2, 0, QStringLiteral("Riferimento:"),
        headerField(QStringLiteral("Riferimento"), 0, Field::Reference, 50), 3);
    put(2, 4, QStringLiteral("Note:"),
        headerField(QStringLiteral("Note conto"), 0, Field::BillNotes, 255), 5);

    pickCustomer_ = lookupButton(QStringLiteral("Cerca Cliente"), box);
    pickCustomer_->setMaximumWidth(32);
    connect(pickCustomer_, &QPushButton::clicked, this, [this] {
        readHeaderWidgets();
        guarded([this] { screen_.pickCustomer(); });
        refresh();
    });
    put(3, 0, QStringLiteral("Cliente:"),
        pair(headerField(QStringLiteral("Cliente"), 9, Field::Customer, 8), pickCustomer_,
             valueLabel(QStringLiteral("Ragione sociale"))),
        3);
    // The room button picks a booking of the bill's day; "Disassocia Camera"
    // unties the bill from it.
    chooseBooking_ = lookupButton(QStringLiteral("Scegli prenotazione"), box);
    chooseBooking_->setMaximumWidth(32);
    chooseBooking_->setToolTip(QStringLiteral("Prenotazioni del giorno del conto"));
    connect(chooseBooking_, &QPushButton::clicked, this, [this] {
        readHeaderWidgets();
        guarded([this] { screen_.chooseBooking(); });
        refresh();
    });
    put(3, 4, QStringLiteral("Camera:"),
        pair(headerField(QStringLiteral("Camera"), 6, Field::Room, 10), chooseBooking_));
    detachRoom_ = commandButton(QStringLiteral("Disassocia Camera"), box);
    detachRoom_->setToolTip(QStringLiteral("Toglie il conto dalla camera e l'addebito dalla "
                                           "prenotazione"));
    connect(detachRoom_, &QPushButton::clicked, this, [this] {
        readHeaderWidgets();
        guarded([this] { screen_.detachRoom(); });
        refresh();
    });
    put(3, 6, QStringLiteral("Prenotazione albergo:"),
        pair(headerField(QStringLiteral("Prenotazione albergo"), 8), detachRoom_), 2);

    // The guest's search comes with the hotel's guest registry.
    auto* guestSearch = lookupButton(QStringLiteral("Cerca Ospite"), box);
    guestSearch->setMaximumWidth(32);
    guestSearch->setEnabled(false);
    auto* guest = new QWidget(box);
    auto* guestLine = new QHBoxLayout(guest);
    guestLine->setContentsMargins(0, 0, 0, 0);
    guestLine->addWidget(headerField(QStringLiteral("Ospite"), 8));
    guestLine->addWidget(guestSearch);
    guestLine->addWidget(valueLabel(QStringLiteral("Nominativo ospite")), 2);
    guestLine->addWidget(valueLabel(QStringLiteral("Indirizzo ospite")), 2);
    guestLine->addWidget(valueLabel(QStringLiteral("Telefoni ospite")), 2);
    put(4, 0, QStringLiteral("Ospite:"), guest, 9);
    grid->setColumnStretch(9, 1);
    return box;
}

QWidget* BillWindow::buildEditor() {
    using Field = BillScreen::Field;
    editor_ = new QGroupBox(QStringLiteral("Riga"), this);
    auto* grid = new QGridLayout(editor_);
    auto add = [&](Field f, int maxLength, int characters) {
        QLineEdit* edit = lineEdit(editor_, maxLength, characters);
        edit->installEventFilter(this);
        fields_.insert(f, edit);
        return edit;
    };
    QLineEdit* code = add(Field::Code, 20, 12);
    QLineEdit* quantity = add(Field::Quantity, 9, 6);
    KeyFilter::attach(quantity, KeyFilter::Kind::Decimal);
    quantity->setAlignment(Qt::AlignRight);
    QLineEdit* weight = add(Field::Weight, 4, 5);
    KeyFilter::attach(weight, KeyFilter::Kind::Digits);
    weight->setAlignment(Qt::AlignRight);
    QLineEdit* price = add(Field::Price, 16, 9);
    KeyFilter::attach(price, KeyFilter::Kind::Decimal);
    price->setAlignment(Qt::AlignRight);
    QLineEdit* description = add(Field::Description, 60, 0);
    QLineEdit* notes = add(Field::Notes, 255, 0);

    pickDish_ = lookupButton(QStringLiteral("Cerca Piatto"), editor_);
    pickDish_->setMaximumWidth(32);
    pickDish_->setToolTip(QStringLiteral("Ricerca Piatti (F4)"));
    connect(pickDish_, &QPushButton::clicked, this, [this] {
        readWidgets();
        guarded([this] { screen_.pickDish(); });
        refresh();
        focusRequested();
    });
    save_ = commandButton(QStringLiteral("&Registra"), editor_);
    connect(save_, &QPushButton::clicked, this, [this] {
        readWidgets();
        guarded([this] { screen_.save(); });
        refresh();
        focusRequested();
    });

    course_ = new QComboBox(editor_);
    for (int n = 1; n <= 9; ++n) {
        course_->addItem(QString::number(n));
    }
    half_ = new QCheckBox(QStringLiteral("Me&zza porzione"), editor_);
    half_->setAccessibleName(QStringLiteral("Mezza"));
    // toggled, not clicked: assistive tools toggle the box without a click.
    // The window setting the model's own value back is no change.
    connect(half_, &QCheckBox::toggled, this, [this](bool on) {
        if (on == screen_.halfPortion) {
            return;
        }
        readWidgets();
        guarded([&] { screen_.halfPortionChanged(on); });
        refresh();
    });

    auto* first = new QHBoxLayout;
    first->addWidget(code);
    first->addWidget(pickDish_);
    first->addSpacing(12);
    first->addWidget(captionFor(QStringLiteral("&Quantità:"), quantity, editor_));
    first->addWidget(quantity);
    first->addSpacing(12);
    first->addWidget(captionFor(QStringLiteral("Peso(&Gr):"), weight, editor_));
    first->addWidget(weight);
    first->addSpacing(12);
    first->addWidget(save_);
    first->addStretch();
    grid->addWidget(captionFor(QStringLiteral("&Codice:"), code, editor_), 0, 0);
    grid->addLayout(first, 0, 1);

    auto* second = new QHBoxLayout;
    second->addWidget(course_);
    second->addSpacing(12);
    second->addWidget(half_);
    second->addSpacing(12);
    second->addWidget(captionFor(QStringLiteral("Prezz&o:"), price, editor_));
    second->addWidget(price);
    second->addStretch();
    grid->addWidget(captionFor(QStringLiteral("&Portata (1/9):"), course_, editor_), 1, 0);
    grid->addLayout(second, 1, 1);
    grid->addWidget(captionFor(QStringLiteral("&Descrizione:"), description, editor_), 2, 0);
    grid->addWidget(description, 2, 1);
    grid->addWidget(captionFor(QStringLiteral("&Note:"), notes, editor_), 3, 0);
    grid->addWidget(notes, 3, 1);
    grid->setColumnStretch(1, 1);
    return editor_;
}

QWidget* BillWindow::buildTotals() {
    using Field = BillScreen::Field;
    auto* box = new QGroupBox(QStringLiteral("Totali"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    // Captions, the two typed values, and the amounts in one right-aligned column.
    auto caption = [&](const QString& text, int row) {
        auto* label = new QLabel(text, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    auto amount = [&](const QString& name, int row, bool bold = false) {
        QLabel* value = bold ? boldLabel(box) : new QLabel(box);
        value->setAccessibleName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(widthFor(value, 10));
        captions_.insert(name, value);
        grid->addWidget(value, row, 2);
    };
    caption(QStringLiteral("Piatti:"), 0);
    amount(QStringLiteral("Piatti"), 0);
    caption(QStringLiteral("Coperti:"), 1);
    amount(QStringLiteral("Totale coperti"), 1);

    caption(QStringLiteral("% Servizio:"), 2);
    QLineEdit* percent = headerField(QStringLiteral("% Servizio"), 5, Field::ServicePercent, 6);
    KeyFilter::attach(percent, KeyFilter::Kind::Decimal);
    percent->setAlignment(Qt::AlignRight);
    grid->addWidget(percent, 2, 1);
    amount(QStringLiteral("Servizio"), 2);

    caption(QStringLiteral("Sconto:"), 3);
    QLineEdit* discount = headerField(QStringLiteral("Sconto"), 10, Field::Discount, 16);
    KeyFilter::attach(discount, KeyFilter::Kind::Decimal);
    discount->setAlignment(Qt::AlignRight);
    grid->addWidget(discount, 3, 2, Qt::AlignRight);

    caption(QStringLiteral("A pagare:"), 4);
    amount(QStringLiteral("A pagare"), 4, true);

    // Closing the bill: the document type, the fixed menu and the command.
    auto* separator = new QFrame(box);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 0, 3, 5, 1);
    auto* closing = new QVBoxLayout;
    closing->addWidget(new QLabel(QStringLiteral("Documento:"), box));
    documentTypes_ = new QComboBox(box);
    documentTypes_->setAccessibleName(QStringLiteral("Tipo documento"));
    documentTypes_->addItems(screen_.documentTypeLabels());
    // Narrow on the window, whole in its open list.
    documentTypes_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    documentTypes_->setMinimumContentsLength(16);
    documentTypes_->view()->setMinimumWidth(documentTypes_->view()->sizeHintForColumn(0) + 24);
    connect(documentTypes_, &QComboBox::currentIndexChanged, this,
            [this](int index) { screen_.documentType = index; });
    closing->addWidget(documentTypes_);
    fixedMenu_ = new QCheckBox(QStringLiteral("A menù fisso"), box);
    fixedMenu_->setAccessibleName(QStringLiteral("A menù fisso"));
    connect(fixedMenu_, &QCheckBox::toggled, this, [this](bool on) { screen_.fixedMenu = on; });
    closing->addWidget(fixedMenu_);
    closing->addStretch();
    issueDocument_ = commandButton(QStringLiteral("Ricev./&Fatt./Add."), box);
    issueDocument_->setToolTip(
        QStringLiteral("Chiude il conto: ricevuta, fattura o nota, oppure addebito in camera"));
    connect(issueDocument_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.issueDocument(); });
        refresh();
    });
    closing->addWidget(issueDocument_);
    chargeRoom_ = commandButton(QStringLiteral("Addebita in camera"), box);
    chargeRoom_->setToolTip(
        QStringLiteral("Sceglie la prenotazione e addebita il conto alla camera"));
    connect(chargeRoom_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.chargeRoom(); });
        refresh();
    });
    closing->addWidget(chargeRoom_);
    grid->addLayout(closing, 0, 4, 5, 1);

    // The payment buttons: each closes the bill with its payment.
    auto* payments = new QVBoxLayout;
    payments->setSpacing(2);
    for (const QString& payment : BillScreen::paymentButtons()) {
        auto* button = new QPushButton(payment, box);
        button->setAccessibleName(payment.section(QLatin1Char('|'), 1).trimmed());
        button->setToolTip(QStringLiteral("Chiude il conto con il pagamento ") +
                           payment.section(QLatin1Char('|'), 1).trimmed());
        connect(button, &QPushButton::clicked, this, [this, payment] {
            guarded([this, payment] { screen_.payWith(payment); });
            refresh();
        });
        payButtons_ << button;
        payments->addWidget(button);
    }
    grid->addLayout(payments, 0, 5, 5, 1);
    return box;
}

void BillWindow::buildCommands(QHBoxLayout* row) {
    add_ = commandButton(QStringLiteral("&Aggiungi"), this);
    modify_ = commandButton(QStringLiteral("&Modifica"), this);
    delete_ = commandButton(QStringLiteral("&Elimina"), this);
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    row->addWidget(add_);
    row->addWidget(modify_);
    row->addWidget(delete_);
    row->addStretch();
    printBox_ = new BillPrintBox(
        screen_, run_, [this] { refresh(); }, this);
    row->addWidget(printBox_);
    row->addStretch();
    row->addWidget(exit_);
    connect(add_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.add(); });
        refresh();
        focusRequested();
    });
    connect(modify_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.modify(); });
        refresh();
        focusRequested();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        guarded([this] { screen_.deleteOrCancel(); });
        refresh();
        (add_->isEnabled() ? add_ : exit_)->setFocus();
    });
    connect(exit_, &QPushButton::clicked, this, [this] {
        // A failure to store the state is told and the bill stays on screen.
        bool stored = false;
        guarded([&] {
            screen_.exit();
            stored = true;
        });
        if (stored) {
            leaving_ = true;
            accept();
        }
    });
}

QLineEdit* BillWindow::field(BillScreen::Field field) const {
    return fields_.contains(field) ? fields_.value(field) : headerFields_.value(field);
}

QPushButton* BillWindow::command(const QString& accessibleName) const {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->accessibleName() == accessibleName) {
            return b;
        }
    }
    return nullptr;
}

QLabel* BillWindow::caption(const QString& accessibleName) const {
    return captions_.value(accessibleName);
}

void BillWindow::guarded(const std::function<void()>& action) {
    safely(run_, kBillProc, action);
}

void BillWindow::readWidgets() {
    using Field = BillScreen::Field;
    screen_.code = fields_[Field::Code]->text();
    screen_.description = fields_[Field::Description]->text();
    screen_.quantity = fields_[Field::Quantity]->text();
    screen_.price = fields_[Field::Price]->text();
    screen_.notes = fields_[Field::Notes]->text();
    screen_.weight = fields_[Field::Weight]->text();
    screen_.course = course_->currentIndex() + 1;
    // The half-portion box is the model's through halfPortionChanged(), which
    // looks the dish up again.
}

void BillWindow::readHeaderWidgets() {
    using Field = BillScreen::Field;
    BillScreen::HeaderTexts& h = screen_.head;
    const QList<QPair<Field, QString*>> texts{{Field::Covers, &h.covers},
                                              {Field::Hours, &h.hours},
                                              {Field::Minutes, &h.minutes},
                                              {Field::Reference, &h.reference},
                                              {Field::BillNotes, &h.notes},
                                              {Field::Customer, &h.customer},
                                              {Field::Room, &h.room},
                                              {Field::CoverPrice, &h.coverPrice},
                                              {Field::ServicePercent, &h.servicePercent},
                                              {Field::Discount, &h.discount}};
    for (const auto& [f, text] : texts) {
        *text = headerFields_.value(f)->text();
    }
}

void BillWindow::headerFieldLeft(BillScreen::Field field) {
    readHeaderWidgets();
    guarded([&] { screen_.headerFieldLeft(field); });
    refresh();
    focusRequested();
}

void BillWindow::showFields() {
    using Field = BillScreen::Field;
    const QList<QPair<Field, QString>> values{
        {Field::Code, screen_.code},         {Field::Description, screen_.description},
        {Field::Quantity, screen_.quantity}, {Field::Price, screen_.price},
        {Field::Notes, screen_.notes},       {Field::Weight, screen_.weight}};
    for (const auto& [f, text] : values) {
        QLineEdit* edit = fields_[f];
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
    course_->setCurrentIndex(std::clamp(screen_.course, 1, 9) - 1);
    half_->setChecked(screen_.halfPortion);
    fields_[Field::Weight]->setEnabled(screen_.editorEnabled() && screen_.weightEnabled());
}

void BillWindow::refresh() {
    if (screen_.closeRequested()) {
        leaving_ = true;
        done(QDialog::Rejected);
        return;
    }
    const BillHeader& h = screen_.header();
    const QList<QPair<QString, QString>> header{
        {QStringLiteral("Sala"), h.sala},
        {QStringLiteral("Tavolo"), h.tavolo},
        {QStringLiteral("Data"), h.data.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("id"), QString::number(h.id)},
        {QStringLiteral("Ore"), screen_.head.hours},
        {QStringLiteral("Minuti"), screen_.head.minutes},
        {QStringLiteral("Coperti"), screen_.head.covers},
        {QStringLiteral("Prezzo coperto"), screen_.head.coverPrice},
        {QStringLiteral("Riferimento"), screen_.head.reference},
        {QStringLiteral("Note conto"), screen_.head.notes},
        {QStringLiteral("Cliente"), screen_.head.customer},
        {QStringLiteral("Camera"), screen_.head.room},
        {QStringLiteral("% Servizio"), screen_.head.servicePercent},
        {QStringLiteral("Sconto"), screen_.head.discount},
        {QStringLiteral("Prenotazione albergo"), screen_.bookingCaption()},
        {QStringLiteral("Ospite"), h.idospite > 0 ? QString::number(h.idospite) : QString()}};
    for (const auto& [name, text] : header) {
        if (QLineEdit* edit = header_.value(name); edit != nullptr && edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
    const bool headerOpen = screen_.headerEditable();
    for (QLineEdit* edit : std::as_const(headerFields_)) {
        edit->setReadOnly(!headerOpen);
        edit->setFocusPolicy(headerOpen ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (QLineEdit* edit : std::as_const(header_)) {
        showLocked(edit, edit->isReadOnly());
    }
    pickCustomer_->setEnabled(headerOpen);
    chooseBooking_->setEnabled(screen_.canChooseBooking());
    detachRoom_->setEnabled(screen_.canDetachRoom());
    modifyHeader_->setEnabled(screen_.canModifyHeader() || headerOpen);
    modifyHeader_->setText(headerOpen ? QStringLiteral("Annu&lla") : QStringLiteral("Mod&ifica"));
    modifyHeader_->setAccessibleName(headerOpen ? QStringLiteral("Annulla modifica testata")
                                                : QStringLiteral("Modifica testata"));
    saveHeader_->setEnabled(screen_.canSaveHeader());
    issueDocument_->setEnabled(screen_.canIssueDocument());
    chargeRoom_->setEnabled(screen_.canChargeRoom());
    for (QPushButton* button : std::as_const(payButtons_)) {
        button->setEnabled(screen_.canPay());
    }
    documentTypes_->setEnabled(screen_.canIssueDocument());
    fixedMenu_->setEnabled(screen_.canIssueDocument());
    if (documentTypes_->currentIndex() != screen_.documentType) {
        documentTypes_->setCurrentIndex(screen_.documentType);
    }
    const bills::BillTotals totals = screen_.totals();
    const QList<QPair<QString, QString>> captions{
        {QStringLiteral("Stato"), screen_.stateLabel()},
        {QStringLiteral("Pranzo o cena"), screen_.mealCaption()},
        {QStringLiteral("Ragione sociale"), screen_.customerName()},
        {QStringLiteral("Nominativo ospite"), screen_.guestName()},
        {QStringLiteral("Indirizzo ospite"), screen_.guestAddress()},
        {QStringLiteral("Telefoni ospite"), screen_.guestPhones()},
        {QStringLiteral("Piatti"), input::formatAmount(totals.dishes)},
        {QStringLiteral("Totale coperti"), input::formatAmount(totals.covers)},
        {QStringLiteral("Servizio"), input::formatAmount(totals.service)},
        {QStringLiteral("A pagare"), input::formatAmount(totals.toPay)}};
    for (const auto& [name, text] : captions) {
        if (QLabel* label = captions_.value(name)) {
            label->setText(text);
        }
    }
    test_->setChecked(h.flagtest);
    test_->setEnabled(headerOpen);

    showFields();
    editor_->setEnabled(screen_.editorEnabled());
    save_->setEnabled(screen_.canSave());
    add_->setEnabled(screen_.canAdd());
    modify_->setEnabled(screen_.canModify());
    delete_->setEnabled(screen_.canDelete());
    delete_->setText(screen_.deleteCaption());
    printBox_->refresh();
    QString deleteName = screen_.deleteCaption();
    delete_->setAccessibleName(deleteName.remove(QLatin1Char('&')));
    exit_->setEnabled(screen_.canExit());
    grid_->setEnabled(screen_.listEnabled());

    const QSignalBlocker block(grid_->selectionModel());
    if (screen_.currentRow() < 0) {
        grid_->selectionModel()->clear();
    } else {
        const QModelIndex index = gridModel_->index(screen_.currentRow(), 0);
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    }
}

void BillWindow::focusRequested() {
    using Field = BillScreen::Field;
    const Field f = screen_.takeFocusRequest();
    switch (f) {
    case Field::None:
        return;
    case Field::Course:
        focusLater(course_);
        return;
    case Field::HalfPortion:
        focusLater(half_);
        return;
    case Field::SaveCommand:
        focusLater(save_);
        return;
    case Field::AddCommand:
        focusLater(add_->isEnabled() ? add_ : exit_);
        return;
    case Field::HeaderSaveCommand:
        focusLater(saveHeader_);
        return;
    default:
        focusLater(field(f));
    }
}

bool BillWindow::leavingTowardsCancel(QEvent* event) const {
    // Cancelling, leaving, or clicking the dish search with a fragment typed
    // must not be held up by the field's checks.
    QWidget* next = QApplication::focusWidget();
    const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    return next == delete_ || next == exit_ || (next == pickDish_ && clicked);
}

bool BillWindow::eventFilter(QObject* watched, QEvent* event) {
    using Field = BillScreen::Field;
    if (event->type() == QEvent::KeyPress && watched == fields_.value(Field::Code) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        pickDish_->click();
        return true;
    }
    if (leftByOperator(event) && screen_.headerEditable() &&
        QApplication::focusWidget() != modifyHeader_) {
        for (auto it = headerFields_.cbegin(); it != headerFields_.cend(); ++it) {
            if (it.value() == watched) {
                headerFieldLeft(it.key());
                break;
            }
        }
    }
    if (leftByOperator(event) && screen_.editorEnabled() && !leavingTowardsCancel(event)) {
        Field left = Field::None;
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
            if (it.value() == watched) {
                left = it.key();
            }
        }
        if (left != Field::None) {
            readWidgets();
            guarded([&] {
                switch (left) {
                case Field::Code:
                    screen_.codeLeft();
                    break;
                case Field::Quantity:
                    screen_.quantityLeft();
                    break;
                case Field::Weight:
                    screen_.weightLeft();
                    break;
                case Field::Price:
                    screen_.priceLeft();
                    break;
                case Field::Description:
                    screen_.descriptionLeft();
                    break;
                case Field::Notes:
                    screen_.notesLeft();
                    break;
                default:
                    break;
                }
            });
            refresh();
            focusRequested();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BillWindow::reject() {
    // Esc cancels the line being added or edited, or the header being
    // edited; the window is left only through "&Uscita".
    if (screen_.mode() != BillScreen::Mode::Idle) {
        guarded([this] { screen_.deleteOrCancel(); });
        refresh();
        (add_->isEnabled() ? add_ : exit_)->setFocus();
    } else if (screen_.headerEditable()) {
        guarded([this] { screen_.cancelHeader(); });
        refresh();
        modifyHeader_->setFocus();
    }
}

void BillWindow::closeEvent(QCloseEvent* event) {
    if (leaving_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

// ---- Opening the windows

int openBillOpening(RunContext& run, const QString& hall, QWidget* parent) {
    int id = 0;
    safely(run, kOpenProc, [&] {
        OpenBillScreen screen(run, hall);
        OpenBillDialog dialog(screen, run, parent);
        if (dialog.exec() == QDialog::Accepted) {
            id = screen.newId();
        }
    });
    return id;
}

void openBill(RunContext& run, const QString& id, QWidget* parent) {
    safely(run, kBillProc, [&] {
        BillScreen screen(run);
        if (!screen.load(id)) {
            return;
        }
        BillWindow window(screen, run, parent);
        window.exec();
    });
}

void registerBillScreens(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen(
        ScreenKind::OpenBill, [&run](const ScreenRequest& request, QWidget* parent) {
            const QString hall = request.params.contains(QStringLiteral("hall"))
                                     ? request.params.value(QStringLiteral("hall")).toString()
                                     : run.PickedText;
            const int id = openBillOpening(run, hall, parent);
            return ScreenResult{id > 0, {{QStringLiteral("id"), id}}};
        });
    dialogs.registerScreen(
        ScreenKind::BookingPicker, [&run](const ScreenRequest& request, QWidget* parent) {
            BookingPickerScreen screen(run);
            const QString day = request.params.contains(QStringLiteral("date"))
                                    ? request.params.value(QStringLiteral("date")).toString()
                                    : run.PickedText;
            if (!screen.load(day)) {
                return ScreenResult{};
            }
            BookingPickerDialog dialog(screen, parent);
            const bool chosen = dialog.exec() == QDialog::Accepted && dialog.chosen() > 0;
            return ScreenResult{chosen, {{QStringLiteral("id"), chosen ? dialog.chosen() : 0}}};
        });
    dialogs.registerScreen(ScreenKind::Bill, [&run](const ScreenRequest& request, QWidget* parent) {
        openBill(run, request.params.value(QStringLiteral("id")).toString(), parent);
        return ScreenResult{true, {}};
    });
}

} // namespace velmora
