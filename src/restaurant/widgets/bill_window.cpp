/*
 * Builds the bill window over a BillScreen and keeps it in step with that screen: a header box
 * with the bill data and its parties, the lines grid, the line editor, the totals and a command
 * row holding the print box. Two FieldBinders tie the widgets to the screen's fields: line_ for
 * the line editor and head_ for the header, and leaving a field runs that field's rule. Commands
 * follow one path: read a binder when needed, run the screen call through guarded, then refresh(),
 * which copies every enabled state, caption and selection from the screen, and focusRequested() to
 * move focus where the screen asked. The window closes only once leaving_ is set, either by
 * "&Uscita" after the state is stored or when the screen asks to close.
 */
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "restaurant/widgets/bill_print_box.h"
#include "restaurant/widgets/bill_windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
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
#include <QVBoxLayout>

namespace velmora {

namespace {

// The name handed to safely for every command this window runs.
const QString kBillProc = QStringLiteral("GestioneConto");

// A header value with its caption on its left, in the header's grid.
void putCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* value,
                  int span) {
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
    // The value starts one column right of its caption and covers span columns; put(2, 4, ..., 5)
    // places "Note:" at column 4 and its field over columns 5 to 9.
    grid->addWidget(value, row, column + 1, 1, span);
}

// Widgets side by side; the last one takes the spare width.
QWidget* sideBySide(QWidget* parent, QWidget* first, QWidget* second, QWidget* third = nullptr) {
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(first);
    if (second != nullptr) {
        // The second widget stretches only when there is no third; otherwise the third takes the
        // spare width.
        line->addWidget(second, third == nullptr ? 1 : 0);
    }
    if (third != nullptr) {
        line->addWidget(third, 1);
    }
    return holder;
}

} // namespace

// ---- BillWindow

BillWindow::BillWindow(BillScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    SetWindowTitle(this, screen_.title());
    // Left only through "&Uscita", which stores the bill's state.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The close and help hint buttons are both removed; closeEvent still refuses a close until
    // leaving_ is set.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A field left: the screen's rule, then the whole window shown again.
    const FieldBinder::Runner runner = [this](const std::function<void()>& command) {
        runCommand(command);
    };
    line_ = new FieldBinder(this, runner);
    line_->showFromStart(true);
    // Line fields run their checks only while the editor is open, and never when focus moves to a
    // cancel, exit or clicked dish search.
    line_->setLeftWhen(
        [this](QEvent* event) { return screen_.editorEnabled() && !leavingTowardsCancel(event); });
    head_ = new FieldBinder(this, runner);
    head_->showFromStart(true);
    // Header fields run their checks only while the header is editable. Focus moving onto the
    // Modifica/Annulla button skips them, because that button then cancels the edit.
    head_->setLeftWhen([this](QEvent*) {
        return screen_.headerEditable() && QApplication::focusWidget() != modifyHeader_;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());

    grid_ = new QTableView(this);
    gridModel_ = new BillLinesModel(screen_.lines(), grid_);
    grid_->setModel(gridModel_);
    setUpListGrid(grid_, QStringLiteral("Righe del conto"));
    QHeaderView* columns = grid_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(BillLines::Description, QHeaderView::Stretch);
    // Keeps at least nine rows of the grid visible.
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 9);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // refresh() sets the current row under a signal blocker, so this only handles a
                // row the user picked. The comparison also skips a row the screen already holds.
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
    QWidget* chain[] = {field(BillScreen::Field::Code),
                        pickDish_,
                        field(BillScreen::Field::Quantity),
                        field(BillScreen::Field::Weight),
                        save_,
                        course_,
                        half_,
                        field(BillScreen::Field::Price),
                        field(BillScreen::Field::Description),
                        field(BillScreen::Field::Notes),
                        add_,
                        modify_,
                        delete_,
                        exit_,
                        grid_};
    // Pairs neighbours from index 1: code before dish search, dish search before quantity, and so
    // on until "&Uscita" before the grid.
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    // The notes are the last field a waiter fills: Enter there saves the
    // line, whereas the next button in the chain would cancel it.
    FieldNavigation::setEnterTarget(field(BillScreen::Field::Notes), save_);
    refresh();
    // Its working size, within smaller screens.
    const QScreen* display = QWidget::screen();
    // Without a screen, a 1080 by 720 area is assumed.
    const QRect area = display != nullptr ? display->availableGeometry() : QRect(0, 0, 1080, 720);
    // The window is capped at 1080 by 720 and kept inside the area; a 1024 by 768 area gives 1004
    // by 720.
    resize(std::min(1080, area.width() - 20), std::min(720, area.height() - 40));
    CenterWindow(this);
    (add_->isEnabled() ? add_ : exit_)->setFocus();
}

// Only the base colour changes; the read-only state itself is set by the caller.
void BillWindow::showLocked(QLineEdit* edit, bool locked) {
    // A field that cannot be typed in looks like the window, not like paper.
    QPalette colours = edit->palette();
    // A locked field takes the window's background colour, an open one the normal base colour.
    colours.setColor(QPalette::Base, palette().color(locked ? QPalette::Window : QPalette::Base));
    edit->setPalette(colours);
}

// Display-only overload: the field is not put in headerFields_, so refresh() never unlocks it.
QLineEdit* BillWindow::headerField(const QString& caption, int width,
                                   std::function<QString()> shown) {
    QLineEdit* edit = headerEdit(caption, width, 0);
    head_->text(edit, std::move(shown));
    return edit;
}

QLineEdit* BillWindow::headerField(const QString& caption, int width, BillScreen::Field field,
                                   QString* value, int maxLength) {
    QLineEdit* edit = headerEdit(caption, width, maxLength);
    // Editable overload: registered in headerFields_, so refresh() unlocks it while the header is
    // editable. Leaving it runs the screen's rule for that field.
    head_->text(edit, value).id(field).onLeft([this, field] { screen_.fieldLeft(field); });
    headerFields_.insert(field, edit);
    return edit;
}

// Every header field starts read-only and unfocusable. Its accessible name drops '&' and trailing
// colons, so "Note:" becomes "Note", and that name keys header_.
QLineEdit* BillWindow::headerEdit(const QString& caption, int width, int maxLength) {
    auto* edit = lineEdit(this, maxLength, width);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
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
    // Kept by accessible name so that refresh() and caption() can find the label.
    captions_.insert(accessibleName, label);
    return label;
}

QWidget* BillWindow::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral("Conto"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    auto put = [&](int row, int column, const QString& caption, QWidget* value, int span = 1) {
        putCaptioned(grid, row, column, caption, value, span);
    };

    const BillHeader& h = screen_.header();
    put(0, 0, QStringLiteral("Sala:"),
        headerField(QStringLiteral("Sala"), 6, [&h] { return h.sala; }));
    put(0, 2, QStringLiteral("Tavolo:"),
        headerField(QStringLiteral("Tavolo"), 6, [&h] { return h.tavolo; }));
    put(0, 4, QStringLiteral("Data:"), headerField(QStringLiteral("Data"), 10, [&h] {
            return h.data.toString(QStringLiteral("dd/MM/yyyy"));
        }));
    put(0, 6, QStringLiteral("id:"),
        headerField(QStringLiteral("id"), 8, [&h] { return QString::number(h.id); }));
    // Built with the free function, so it is added to captions_ by hand; refresh() fills it with
    // the state label text.
    QLabel* state = velmora::valueLabel(box, QStringLiteral("Stato"), true);
    state->setStyleSheet(QStringLiteral("color: #b00000;"));
    captions_.insert(QStringLiteral("Stato"), state);
    grid->addWidget(state, 0, 8, 1, 2);

    using Field = BillScreen::Field;
    // Hours and minutes take at most two characters, and the key filter lets only digits through.
    QLineEdit* hours = headerField(QStringLiteral("Ore"), 2, Field::Hours, &screen_.head.hours, 2);
    QLineEdit* minutes =
        headerField(QStringLiteral("Minuti"), 2, Field::Minutes, &screen_.head.minutes, 2);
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
    QLineEdit* covers =
        headerField(QStringLiteral("Coperti"), 4, Field::Covers, &screen_.head.covers, 3);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    put(1, 2, QStringLiteral("Coperti:"), covers);
    QLineEdit* coverPrice = headerField(QStringLiteral("Prezzo coperto"), 8, Field::CoverPrice,
                                        &screen_.head.coverPrice, 12);
    KeyFilter::attach(coverPrice, KeyFilter::Kind::Decimal);
    coverPrice->setAlignment(Qt::AlignRight);
    put(1, 4, QStringLiteral("Prezzo:"), coverPrice);
    test_ = new QCheckBox(QStringLiteral("Test"), box);
    test_->setAccessibleName(QStringLiteral("Test"));
    // clicked, not toggled: refresh() calls setChecked, which emits no clicked, so refreshing
    // never runs setTestFlag.
    connect(test_, &QCheckBox::clicked, this, [this](bool on) {
        guarded([&] { screen_.setTestFlag(on); });
        refresh();
    });
    grid->addWidget(test_, 1, 6, 1, 2);

    // "Modifica" unlocks the header and, while it is unlocked, cancels.
    modifyHeader_ = commandButton(QStringLiteral("Mod&ifica"), box);
    saveHeader_ = commandButton(QStringLiteral("&Salva"), box);
    // A single button that toggles: while the header is editable it cancels the edit, otherwise it
    // opens the header for editing.
    connect(modifyHeader_, &QPushButton::clicked, this, [this] {
        runCommand([this] {
            if (screen_.headerEditable()) {
                screen_.cancelHeader();
            } else {
                screen_.modifyHeader();
            }
        });
    });
    connect(saveHeader_, &QPushButton::clicked, this, [this] {
        // The header values typed so far reach the screen before save() checks and stores them.
        head_->read();
        runCommand([this] { screen_.save(); });
    });
    auto* headerCommands = new QHBoxLayout;
    headerCommands->addStretch();
    headerCommands->addWidget(modifyHeader_);
    headerCommands->addWidget(saveHeader_);
    grid->addLayout(headerCommands, 1, 8, 1, 2);

    // Width 0 leaves the length to the span, here three columns.
    put(2, 0, QStringLiteral("Riferimento:"),
        headerField(QStringLiteral("Riferimento"), 0, Field::Reference, &screen_.head.reference,
                    50),
        3);
    put(2, 4, QStringLiteral("Note:"),
        headerField(QStringLiteral("Note conto"), 0, Field::BillNotes, &screen_.head.notes, 255),
        5);

    buildHeaderParties(box, grid);
    grid->setColumnStretch(9, 1);
    return box;
}

// The header's customer, room, hotel booking and guest.
void BillWindow::buildHeaderParties(QWidget* box, QGridLayout* grid) {
    using Field = BillScreen::Field;
    const BillHeader& h = screen_.header();
    auto put = [&](int row, int column, const QString& caption, QWidget* value, int span = 1) {
        putCaptioned(grid, row, column, caption, value, span);
    };
    pickCustomer_ = lookupButton(QStringLiteral("Cerca Cliente"), box);
    pickCustomer_->setMaximumWidth(32);
    connect(pickCustomer_, &QPushButton::clicked, this, [this] {
        // The header is read first so that values already typed reach the screen before the picker
        // changes it.
        head_->read();
        guarded([this] { screen_.pickCustomer(); });
        refresh();
    });
    put(3, 0, QStringLiteral("Cliente:"),
        sideBySide(
            box,
            headerField(QStringLiteral("Cliente"), 9, Field::Customer, &screen_.head.customer, 8),
            pickCustomer_, valueLabel(QStringLiteral("Ragione sociale"))),
        3);
    // The room button picks a booking of the bill's day; "Disassocia Camera"
    // unties the bill from it.
    chooseBooking_ = lookupButton(QStringLiteral("Scegli prenotazione"), box);
    chooseBooking_->setMaximumWidth(32);
    chooseBooking_->setToolTip(QStringLiteral("Prenotazioni del giorno del conto"));
    connect(chooseBooking_, &QPushButton::clicked, this, [this] {
        head_->read();
        guarded([this] { screen_.chooseBooking(); });
        refresh();
    });
    put(3, 4, QStringLiteral("Camera:"),
        sideBySide(box,
                   headerField(QStringLiteral("Camera"), 6, Field::Room, &screen_.head.room, 10),
                   chooseBooking_));
    detachRoom_ = commandButton(QStringLiteral("Disassocia Camera"), box);
    detachRoom_->setToolTip(QStringLiteral("Toglie il conto dalla camera e l'addebito dalla "
                                           "prenotazione"));
    connect(detachRoom_, &QPushButton::clicked, this, [this] {
        head_->read();
        guarded([this] { screen_.detachRoom(); });
        refresh();
    });
    put(3, 6, QStringLiteral("Prenotazione albergo:"),
        sideBySide(box,
                   headerField(QStringLiteral("Prenotazione albergo"), 8,
                               [this] { return screen_.bookingCaption(); }),
                   detachRoom_),
        2);

    // The guest's search comes with the hotel's guest registry.
    auto* guestSearch = lookupButton(QStringLiteral("Cerca Ospite"), box);
    guestSearch->setMaximumWidth(32);
    // Disabled when built, and nothing in this window enables it again.
    guestSearch->setEnabled(false);
    auto* guest = new QWidget(box);
    auto* guestLine = new QHBoxLayout(guest);
    guestLine->setContentsMargins(0, 0, 0, 0);
    // A guest id of 0 or below shows as an empty field.
    guestLine->addWidget(headerField(QStringLiteral("Ospite"), 8, [&h] {
        return h.idospite > 0 ? QString::number(h.idospite) : QString();
    }));
    guestLine->addWidget(guestSearch);
    guestLine->addWidget(valueLabel(QStringLiteral("Nominativo ospite")), 2);
    guestLine->addWidget(valueLabel(QStringLiteral("Indirizzo ospite")), 2);
    guestLine->addWidget(valueLabel(QStringLiteral("Telefoni ospite")), 2);
    put(4, 0, QStringLiteral("Ospite:"), guest, 9);
}

QWidget* BillWindow::buildEditor() {
    using Field = BillScreen::Field;
    editor_ = new QGroupBox(QStringLiteral("Riga"), this);
    auto* grid = new QGridLayout(editor_);
    auto add = [&](Field f, QString* value, int maxLength, int characters) {
        QLineEdit* edit = lineEdit(editor_, maxLength, characters);
        // Each line field is bound to its screen string, and leaving it runs the screen's rule for
        // that field.
        line_->text(edit, value).id(f).onLeft([this, f] { screen_.fieldLeft(f); });
        return edit;
    };
    QLineEdit* code = add(Field::Code, &screen_.code, 20, 12);
    // The window's event filter turns F4 in this field into a dish search.
    code->installEventFilter(this); // F4: the dish search
    QLineEdit* quantity = add(Field::Quantity, &screen_.quantity, 9, 6);
    KeyFilter::attach(quantity, KeyFilter::Kind::Decimal);
    quantity->setAlignment(Qt::AlignRight);
    QLineEdit* weight = lineEdit(editor_, 4, 5);
    // Bound by hand because the weight is enabled only when the editor is open and the screen
    // allows a weight.
    line_->text(weight, &screen_.weight)
        .id(Field::Weight)
        .onLeft([this] { screen_.fieldLeft(Field::Weight); })
        .enabledWhen([this] { return screen_.editorEnabled() && screen_.weightEnabled(); });
    KeyFilter::attach(weight, KeyFilter::Kind::Digits);
    weight->setAlignment(Qt::AlignRight);
    QLineEdit* price = add(Field::Price, &screen_.price, 16, 9);
    KeyFilter::attach(price, KeyFilter::Kind::Decimal);
    price->setAlignment(Qt::AlignRight);
    QLineEdit* description = add(Field::Description, &screen_.description, 60, 0);
    QLineEdit* notes = add(Field::Notes, &screen_.notes, 255, 0);

    pickDish_ = lookupButton(QStringLiteral("Cerca Piatto"), editor_);
    pickDish_->setMaximumWidth(32);
    pickDish_->setToolTip(QStringLiteral("Ricerca Piatti (F4)"));
    connect(pickDish_, &QPushButton::clicked, this, [this] {
        line_->read();
        runCommand([this] { screen_.pickDish(); });
    });
    save_ = commandButton(QStringLiteral("&Registra"), editor_);
    connect(save_, &QPushButton::clicked, this, [this] {
        line_->read();
        runCommand([this] { screen_.saveLine(); });
    });

    course_ = new QComboBox(editor_);
    for (int n = 1; n <= 9; ++n) {
        course_->addItem(QString::number(n));
    }
    // The index is the course minus one, clamped to 1..9: course 0 shows as index 0 and course 12
    // as index 8, and picking index 4 stores course 5.
    line_
        ->choice(
            course_, [this] { return std::clamp(screen_.course, 1, 9) - 1; },
            [this](int index) { screen_.course = index + 1; })
        .id(Field::Course);
    half_ = new QCheckBox(QStringLiteral("Me&zza porzione"), editor_);
    half_->setAccessibleName(QStringLiteral("Mezza"));
    // The box is the model's through halfPortionChanged(), which looks the dish up again.
    line_->check(half_, [this] { return screen_.halfPortion; }).id(Field::HalfPortion);
    // toggled, not clicked: assistive tools toggle the box without a click.
    // The window setting the model's own value back is no change.
    connect(half_, &QCheckBox::toggled, this, [this](bool on) {
        // refresh() setting the box back to the screen's own value lands here with no change, and
        // is ignored.
        if (on == screen_.halfPortion) {
            return;
        }
        // Values typed in the other line fields reach the screen before the dish is looked up
        // again and refresh() shows the screen's values.
        line_->read();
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

void BillWindow::buildCommands(QHBoxLayout* row) {
    add_ = commandButton(QStringLiteral("&Aggiungi"), this);
    modify_ = commandButton(QStringLiteral("&Modifica"), this);
    delete_ = commandButton(QStringLiteral("&Elimina"), this);
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    row->addWidget(add_);
    row->addWidget(modify_);
    row->addWidget(delete_);
    row->addStretch();
    // Both buttons are made the same way; each lambda captures its member-function pointer and
    // calls it on the screen through runCommand.
    for (const auto& [button, caption, command] :
         {std::tuple{&moveBill_, "Sposta conto", &BillScreen::moveToTable},
          std::tuple{&splitBill_, "Dividi conto", &BillScreen::split}}) {
        *button = commandButton(QString::fromUtf8(caption), this);
        row->addWidget(*button);
        connect(*button, &QPushButton::clicked, this,
                [this, command] { runCommand([this, command] { (screen_.*command)(); }); });
    }
    // After a print command the whole window is refreshed, which also covers a pre-bill that makes
    // the screen ask to close.
    printBox_ = new BillPrintBox(
        screen_, run_, [this] { refresh(); }, this);
    row->addWidget(printBox_);
    row->addStretch();
    row->addWidget(exit_);
    connect(add_, &QPushButton::clicked, this, [this] { runCommand([this] { screen_.add(); }); });
    connect(modify_, &QPushButton::clicked, this,
            [this] { runCommand([this] { screen_.modify(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] {
        // Runs without runCommand, so the screen's focus request is not used; focus goes to
        // "&Aggiungi" when it is enabled, otherwise to "&Uscita".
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
        // The window closes only when exit() returned without throwing; leaving_ lets closeEvent
        // accept the close.
        if (stored) {
            leaving_ = true;
            accept();
        }
    });
}

QLineEdit* BillWindow::field(BillScreen::Field field) const {
    // Line fields are looked up first, then header fields; a widget that is not a QLineEdit gives
    // nullptr.
    QWidget* line = line_->widget(field);
    return qobject_cast<QLineEdit*>(line != nullptr ? line : head_->widget(field));
}

QPushButton* BillWindow::command(const QString& accessibleName) const {
    // The first descendant button whose accessible name matches, or nullptr when none does.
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

void BillWindow::runCommand(const std::function<void()>& command) {
    guarded(command);
    refresh();
    focusRequested();
}

void BillWindow::refresh() {
    // When the screen asks to close, the window closes at once and nothing else is updated.
    if (screen_.closeRequested()) {
        leaving_ = true;
        done(QDialog::Rejected);
        return;
    }
    const BillHeader& h = screen_.header();
    head_->show();
    const bool headerOpen = screen_.headerEditable();
    // Only editable header fields change state here; display-only ones stay read-only.
    for (QLineEdit* edit : std::as_const(headerFields_)) {
        edit->setReadOnly(!headerOpen);
        edit->setFocusPolicy(headerOpen ? Qt::StrongFocus : Qt::NoFocus);
    }
    // Runs after the read-only states are set, so the colours match them.
    for (QLineEdit* edit : std::as_const(header_)) {
        showLocked(edit, edit->isReadOnly());
    }
    pickCustomer_->setEnabled(headerOpen);
    chooseBooking_->setEnabled(screen_.canChooseBooking());
    detachRoom_->setEnabled(screen_.canDetachRoom());
    // Stays enabled while the header is open, because it is then the cancel button.
    modifyHeader_->setEnabled(screen_.canModifyHeader() || headerOpen);
    modifyHeader_->setText(headerOpen ? QStringLiteral("Annu&lla") : QStringLiteral("Mod&ifica"));
    modifyHeader_->setAccessibleName(headerOpen ? QStringLiteral("Annulla modifica testata")
                                                : QStringLiteral("Modifica testata"));
    saveHeader_->setEnabled(screen_.canSave());
    totals_->show();
    const QList<QPair<QString, QString>> captions{
        {QStringLiteral("Stato"), screen_.stateLabel()},
        {QStringLiteral("Pranzo o cena"), screen_.mealCaption()},
        {QStringLiteral("Ragione sociale"), screen_.customerName()},
        {QStringLiteral("Nominativo ospite"), screen_.guestName()},
        {QStringLiteral("Indirizzo ospite"), screen_.guestAddress()},
        {QStringLiteral("Telefoni ospite"), screen_.guestPhones()}};
    for (const auto& [name, text] : captions) {
        if (QLabel* label = captions_.value(name)) {
            label->setText(text);
        }
    }
    // setChecked emits no clicked, so the Test handler is not run from here.
    test_->setChecked(h.flagtest);
    test_->setEnabled(headerOpen);

    line_->show();
    editor_->setEnabled(screen_.editorEnabled());
    save_->setEnabled(screen_.canSaveLine());
    add_->setEnabled(screen_.canAdd());
    modify_->setEnabled(screen_.canModify());
    delete_->setEnabled(screen_.canDelete());
    moveBill_->setEnabled(screen_.canMoveOrSplit());
    splitBill_->setEnabled(screen_.canMoveOrSplit());
    delete_->setText(screen_.deleteCaption());
    printBox_->refresh();
    QString deleteName = screen_.deleteCaption();
    // The caption changes with the screen's mode; the accessible name follows it without the '&'.
    delete_->setAccessibleName(deleteName.remove(QLatin1Char('&')));
    exit_->setEnabled(screen_.canExit());
    grid_->setEnabled(screen_.listEnabled());

    // Blocking the selection signals keeps this programmatic move from reaching currentRowChanged
    // and calling moveTo again.
    const QSignalBlocker block(grid_->selectionModel());
    // No current row on the screen clears the grid's selection.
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
    // Buttons, the course box and the half-portion box are focused directly. Any other field is
    // tried in the line binder first, then in the header binder.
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
        // "&Aggiungi" can be disabled; "&Uscita" takes the focus then.
        focusLater(add_->isEnabled() ? add_ : exit_);
        return;
    case Field::HeaderSaveCommand:
        focusLater(saveHeader_);
        return;
    default:
        if (!line_->focus(f)) {
            head_->focus(f);
        }
    }
}

bool BillWindow::leavingTowardsCancel(QEvent* event) const {
    // Cancelling, leaving, or clicking the dish search with a fragment typed
    // must not be held up by the field's checks.
    QWidget* next = QApplication::focusWidget();
    // The event is read as a focus event; its reason tells a mouse click from keyboard moves.
    const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    // Delete and exit skip the checks whatever the reason. The dish search skips them only when
    // clicked, so tabbing onto it still checks the field.
    return next == delete_ || next == exit_ || (next == pickDish_ && clicked);
}

bool BillWindow::eventFilter(QObject* watched, QEvent* event) {
    using Field = BillScreen::Field;
    // F4 in the code field clicks the dish search; returning true keeps the key from the field.
    if (event->type() == QEvent::KeyPress && watched == line_->widget(Field::Code) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        pickDish_->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BillWindow::reject() {
    // Esc cancels the line being added or edited, or the header being
    // edited; the window is left only through "&Uscita".
    if (screen_.mode() != BillScreen::Mode::Idle) {
        // Leaves the window open in every case: Esc cancels a line edit, else a header edit, and
        // does nothing when neither is in progress.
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
    // Only a close that follows "&Uscita" or a close request from the screen goes through; any
    // other close is ignored.
    if (leaving_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

} // namespace velmora
