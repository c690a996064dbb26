/*
 * Builds the "Gestione Prenotazione" dialog over a BookingScreen model. Every field, list, box,
 * label and button is bound through a FieldBinder: binder_->show() pushes the model's values out,
 * and binder_->read() pulls typed values back in. Each command goes through runCommand(), which
 * runs it guarded, refreshes the window, then either closes the dialog when the screen asks or
 * focuses the field the screen names. openBooking() creates the screen, opens an existing or new
 * booking and runs the window modally. registerBookingScreens() wires it, with the guests and
 * charges editors, into the dialogs port and the main window.
 */
#include "hotel/widgets/booking_window.h"

#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/booking_charges_screen.h"
#include "hotel/booking_guests_screen.h"
#include "hotel/booking_screen.h"
#include "hotel/guest_types.h"
#include "hotel/hotel_store.h"
#include "shared_windows/widgets/record_editor_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The procedure name given to safely() for every command of this window and for openBooking().
const QString kProc = QStringLiteral("GestionePrenotazione");

using Field = BookingScreen::Field;

} // namespace

BookingWindow::BookingWindow(BookingScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    SetWindowTitle(this, BookingScreen::title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The binder runs its own commands through runCommand(), so these too refresh the window and
    // move focus afterwards.
    binder_ = new FieldBinder(
        this, [this](const std::function<void()>& command) { runCommand(command); });
    // Going to "&Annulla" drops the change: the field's checks do not hold it up.
    binder_->setLeftWhen([this](QEvent*) {
        // While the fields are disabled, leaving a field never counts as leaving it.
        return screen_.fieldsEnabled() && QApplication::focusWidget() != delete_;
    });
    auto* layout = new QVBoxLayout(this);

    // Id and the document label, outside the frame of the fields.
    auto* top = plainRow();
    top->addWidget(new QLabel(QStringLiteral("Record ID:"), this));
    top->addWidget(valueLabel(
        QStringLiteral("Record ID"), [this] { return screen_.idCaption(); }, true));
    top->addStretch();
    QLabel* document = valueLabel(
        QStringLiteral("Documento emesso"), [this] { return screen_.documentLabel(); }, true);
    document->setStyleSheet(QStringLiteral("color: #b00000;"));
    top->addWidget(document);
    layout->addLayout(top);

    frame_ = new QGroupBox(this);
    form_ = new QFormLayout(frame_);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(frame_);
    // The build functions must run before the tab chain below, which uses the widgets they create.
    buildStay();
    buildParties();
    buildAmounts();
    layout->addLayout(buildTotals());
    layout->addSpacing(6);
    layout->addLayout(buildCommands());

    // Enter goes from field to field in this order, then to "&Registra".
    QWidget* chain[] = {field(Field::Arrival),
                        field(Field::Nights),
                        field(Field::Room),
                        roomType_,
                        field(Field::Guest),
                        guestSearch_,
                        guestType_,
                        exemption_,
                        field(Field::Company),
                        field(Field::Reference),
                        field(Field::Note),
                        field(Field::Note2),
                        field(Field::Price),
                        field(Field::Discount),
                        board_,
                        toConfirm_,
                        test_,
                        arrived_,
                        notReady_,
                        save_,
                        delete_,
                        add_,
                        modify_,
                        exit_,
                        charges_,
                        guests_,
                        bill_,
                        document_};
    // Each widget is linked to the next: the 28 entries give 27 setTabOrder calls.
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    setTabOrder(exemption_, field(Field::Company));
    // companySearch_ is not in the chain, and this call places the reference field right after it.
    setTabOrder(companySearch_, field(Field::Reference));
    // refresh() runs before the focus request, so the values, the guest row's visibility and the
    // frame's enabled state are set first.
    refresh();
    setMinimumWidth(760);
    adjustSize();
    CenterWindow(this);
    focusRequested();
}

// The arrival, the nights, the room and its type.
void BookingWindow::buildStay() {
    QLineEdit* arrival = addField(Field::Arrival, &screen_.arrival, 10, 10);
    // The working year is passed as a callable, so it is read when the date field uses it rather
    // than fixed at build time.
    DateField::attach(arrival, [this] { return run_.WorkingYear; });
    QLineEdit* nights = addField(Field::Nights, &screen_.nights, 4, 4);
    KeyFilter::attach(nights, KeyFilter::Kind::Digits);
    nights->setAlignment(Qt::AlignRight);
    auto* dates = plainRow();
    dates->addWidget(arrival);
    dates->addSpacing(12);
    dates->addWidget(captionFor(QStringLiteral("G&iorni:"), nights, frame_));
    dates->addWidget(nights);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Data Partenza:"), frame_));
    dates->addWidget(valueLabel(
        QStringLiteral("Data Partenza"), [this] { return screen_.departure(); }, true));
    dates->addStretch();
    form_->addRow(captionFor(QStringLiteral("&Data Arrivo:"), arrival, frame_), dates);

    // The room the caller proposed stays: the field keeps it.
    auto* room = new QLineEdit(frame_);
    room->setMaxLength(10);
    room->setFixedWidth(widthFor(room, 6));
    binder_
        ->text(
            room, [this] { return screen_.room; },
            [this](const QString& typed) {
                // While the room is locked, typed text is dropped, so screen_.room keeps the room
                // it was opened with.
                if (!screen_.roomLocked()) {
                    screen_.room = typed;
                }
            })
        .id(Field::Room)
        .onLeft([this] { screen_.fieldLeft(Field::Room); })
        .readOnlyWhen([this] { return screen_.roomLocked(); });
    // A room code is letters and digits: nothing else gets into the field.
    room->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,10}")), room));
    roomType_ = new QComboBox(frame_);
    roomType_->addItems(hotel::roomTypes());
    roomType_->setMinimumWidth(widthFor(roomType_, 14));
    // The model's through roomTypeChosen(), which prices the room again.
    binder_->choice(roomType_, [this] { return screen_.posti; }).id(Field::RoomType);
    connect(roomType_, &QComboBox::activated, this, [this](int index) {
        // Choosing the type already set does nothing. Otherwise the fields typed so far are read
        // first, so roomTypeChosen() sees them.
        if (index != screen_.posti) {
            binder_->read();
            runCommand([this, index] { screen_.roomTypeChosen(index); });
        }
    });
    auto* roomRow = plainRow();
    roomRow->addWidget(room);
    roomRow->addSpacing(12);
    roomRow->addWidget(captionFor(QStringLiteral("&Tipo:"), roomType_, frame_));
    roomRow->addWidget(roomType_);
    roomRow->addStretch();
    form_->addRow(captionFor(QStringLiteral("&Camera:"), room, frame_), roomRow);
}

// The guest (search, F5 for a new one, what the registry says of it), the
// company, the reference and the notes.
void BookingWindow::buildParties() {
    QLineEdit* guest = addField(Field::Guest, &screen_.guestId, 9, 8);
    KeyFilter::attach(guest, KeyFilter::Kind::Digits);
    guest->setAlignment(Qt::AlignRight);
    // F5 on this field is handled in eventFilter() and opens a new guest.
    guest->installEventFilter(this); // F5
    guestSearch_ = lookupButton(QStringLiteral("Cerca Ospite"), frame_);
    guestSearch_->setMaximumWidth(32);
    connect(guestSearch_, &QPushButton::clicked, this, [this] {
        // The guest number typed so far reaches the model before the search starts.
        binder_->read();
        runCommand([this] { screen_.pickGuest(); });
    });
    auto* guestRow = plainRow();
    guestRow->addWidget(guest);
    guestRow->addWidget(guestSearch_);
    guestRow->addWidget(
        valueLabel(
            QStringLiteral("Nominativo ospite"), [this] { return screen_.guestName(); }, true),
        1);
    guestRow->addWidget(new QLabel(QStringLiteral("Fascia:"), frame_));
    guestRow->addWidget(valueLabel(
        QStringLiteral("Fascia"), [this] { return screen_.guestBand(); }, true));
    guestRow->addSpacing(12);
    guestRow->addWidget(new QLabel(QStringLiteral("Premi F5 per nuovo"), frame_));
    form_->addRow(captionFor(QStringLiteral("&Ospite:"), guest, frame_), guestRow);
    guestMore_ = plainRow();
    guestMore_->addWidget(
        valueLabel(QStringLiteral("Indirizzo ospite"), [this] { return screen_.guestAddress(); }),
        1);
    guestMore_->addWidget(
        valueLabel(QStringLiteral("Telefoni ospite"), [this] { return screen_.guestPhones(); }));
    // The address and phones row has no caption, and refresh() hides it when both values are
    // empty.
    form_->addRow(QString(), guestMore_);
    guestType_ = new QComboBox(frame_);
    guestType_->addItems(hotel::headTypes());
    binder_->choice(
        guestType_, [this] { return screen_.guestType; },
        [this](int index) { screen_.guestType = index; });
    auto* typeRow = plainRow();
    typeRow->addWidget(guestType_);
    typeRow->addSpacing(24);
    exemption_ = new QComboBox(frame_);
    exemption_->setMinimumContentsLength(28);
    binder_->choice(
        exemption_,
        [this] {
            // The reasons are read with the booking: one since removed stays listed.
            const QStringList& entries = screen_.exemptionEntries();
            QStringList shown;
            for (int i = 0; i < exemption_->count(); ++i) {
                shown << exemption_->itemText(i);
            }
            // The items are rebuilt only when the model's list differs from the one shown.
            // Otherwise the combo keeps its items and its selection.
            if (shown != entries) {
                // Blocking signals keeps clear() and addItems() from emitting index changes that
                // could write back into the model while the list is refilled.
                const QSignalBlocker quiet(exemption_);
                exemption_->clear();
                exemption_->addItems(entries);
            }
            return screen_.exemption;
        },
        [this](int index) {
            // exemptionChosen() runs only on a real change of reason, not when the same index is
            // set again.
            if (index != screen_.exemption) {
                screen_.exemptionChosen(index);
            }
        });
    typeRow->addWidget(captionFor(QStringLiteral("Esen&zione imposta:"), exemption_, frame_));
    typeRow->addWidget(exemption_);
    typeRow->addStretch();
    form_->addRow(captionFor(QStringLiteral("Tipo a&lloggiato:"), guestType_, frame_), typeRow);

    QLineEdit* company = addField(Field::Company, &screen_.company, 8, 9);
    company->installEventFilter(this); // F5
    companySearch_ = lookupButton(QStringLiteral("Cerca Azienda"), frame_);
    companySearch_->setMaximumWidth(32);
    connect(companySearch_, &QPushButton::clicked, this, [this] {
        binder_->read();
        runCommand([this] { screen_.pickCompany(); });
    });
    auto* companyRow = plainRow();
    companyRow->addWidget(company);
    companyRow->addWidget(companySearch_);
    companyRow->addWidget(
        valueLabel(QStringLiteral("Ragione sociale"), [this] { return screen_.companyName(); }), 1);
    companyRow->addWidget(new QLabel(QStringLiteral("Premi F5 per nuovo"), frame_));
    form_->addRow(captionFor(QStringLiteral("A&zienda:"), company, frame_), companyRow);

    QLineEdit* reference = addField(Field::Reference, &screen_.reference, 50, 0);
    form_->addRow(captionFor(QStringLiteral("Ri&ferimento:"), reference, frame_), reference);
    QLineEdit* note = addField(Field::Note, &screen_.note, 60, 0);
    QLineEdit* note2 = addField(Field::Note2, &screen_.note2, 60, 0);
    note2->setAccessibleName(QStringLiteral("Note 2"));
    auto* notes = plainRow();
    notes->addWidget(note);
    notes->addWidget(note2);
    form_->addRow(captionFor(QStringLiteral("&Note:"), note, frame_), notes);
}

// The price, the discount, the board, the notice and the boxes.
void BookingWindow::buildAmounts() {
    QLineEdit* price = addField(Field::Price, &screen_.price, 14, 10);
    QLineEdit* discount = addField(Field::Discount, &screen_.discount, 14, 10);
    // Both amounts accept decimal keys only and are right-aligned like the nights.
    for (QLineEdit* amount : {price, discount}) {
        KeyFilter::attach(amount, KeyFilter::Kind::Decimal);
        amount->setAlignment(Qt::AlignRight);
    }
    board_ = new QComboBox(frame_);
    board_->addItems(BookingScreen::boardList());
    binder_->choice(
        board_, [this] { return screen_.board; }, [this](int index) { screen_.board = index; });
    auto* priceRow = plainRow();
    priceRow->addWidget(price);
    priceRow->addSpacing(12);
    priceRow->addWidget(captionFor(QStringLiteral("&Sconto:"), discount, frame_));
    priceRow->addWidget(discount);
    priceRow->addSpacing(12);
    priceRow->addWidget(captionFor(QStringLiteral("&Pensione:"), board_, frame_));
    priceRow->addWidget(board_);
    priceRow->addStretch();
    form_->addRow(captionFor(QStringLiteral("Pr&ezzo giorno:"), price, frame_), priceRow);
    // The price the guest or the room type just gave: said here, so that the
    // typing goes on.
    QLabel* notice = valueLabel(
        QStringLiteral("Avviso"), [this] { return screen_.notice(); }, true);
    notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    form_->addRow(QString(), notice);

    auto* flags = plainRow();
    // Binds a checkbox to one bool of the screen through its pointer, and appends it to the flags
    // row.
    const auto flag = [&](const QString& caption, bool* value) {
        auto* box = new QCheckBox(caption, frame_);
        box->setAccessibleName(caption);
        binder_->check(
            box, [value] { return *value; }, [value](bool on) { *value = on; });
        flags->addWidget(box);
        flags->addSpacing(12);
        return box;
    };
    // The order of these calls gives the boxes' left-to-right order.
    toConfirm_ = flag(QStringLiteral("Da confermare"), &screen_.toConfirm);
    test_ = flag(QStringLiteral("Test"), &screen_.test);
    arrived_ = flag(QStringLiteral("Arrivato"), &screen_.arrived);
    notReady_ = flag(QStringLiteral("Non Pronta"), &screen_.notReady);
    flags->addStretch();
    form_->addRow(QString(), flags);
}

QHBoxLayout* BookingWindow::buildTotals() {
    auto* totals = plainRow();
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Imposta di soggiorno:"), this));
    QLabel* tax = valueLabel(
        QStringLiteral("Imposta di soggiorno"), [this] { return screen_.touristTaxText(); }, true);
    // The totals keep at least their minimum character widths as the values change.
    tax->setMinimumWidth(widthFor(tax, 8));
    tax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(tax);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("Addebiti:"), this));
    QLabel* charges = valueLabel(
        QStringLiteral("Addebiti"), [this] { return screen_.chargesText(); }, true);
    charges->setMinimumWidth(widthFor(charges, 10));
    charges->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(charges);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("TOTALE:"), this));
    QLabel* total = valueLabel(
        QStringLiteral("TOTALE"), [this] { return screen_.totalText(); }, true);
    total->setMinimumWidth(widthFor(total, 10));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(total);
    return totals;
}

QHBoxLayout* BookingWindow::buildCommands() {
    // A command button, enabled as the screen says; reading first: the
    // fields typed so far go to the model.
    const auto addCommand = [this](QPushButton*& button, const QString& caption,
                                   std::function<bool()> enabled, std::function<void()> command,
                                   bool reading) -> FieldBinder::Binding& {
        button = commandButton(caption, this);
        connect(button, &QPushButton::clicked, this, [this, command, reading] {
            if (reading) {
                binder_->read();
            }
            runCommand(command);
        });
        return binder_->button(button).enabledWhen(std::move(enabled));
    };
    // These commands pass false for reading: the fields typed so far are not sent to the model
    // before they run. Only "&Registra" and "&Annulla" read first.
    addCommand(
        add_, QStringLiteral("&Aggiungi"), [this] { return screen_.canAdd(); },
        [this] { screen_.add(); }, false);
    addCommand(
        modify_, QStringLiteral("&Modifica"), [this] { return screen_.canModify(); },
        [this] { screen_.modify(); }, false);
    addCommand(
        save_, QStringLiteral("&Registra"), [this] { return screen_.canSave(); },
        [this] { screen_.save(); }, true);
    addCommand(
        delete_, QStringLiteral("&Annulla"), [this] { return screen_.canDelete(); },
        [this] { screen_.deleteOrCancel(); }, true)
        .captionFrom([this] { return screen_.deleteCaption(); });
    // "&Uscita" bypasses runCommand(): it accepts the dialog directly, with no read and no guard.
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    binder_->button(exit_).enabledWhen([this] { return screen_.canExit(); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    addCommand(
        charges_, QStringLiteral("Adde&biti"), [this] { return screen_.canCharges(); },
        [this] { screen_.charges(); }, false);
    addCommand(
        guests_, QStringLiteral("Ospiti"), [this] { return screen_.canGuests(); },
        [this] { screen_.guests(); }, false);
    addCommand(
        bill_, QStringLiteral("Conto"), [this] { return screen_.canBill(); },
        [this] { screen_.bill(); }, false);
    addCommand(
        document_, QStringLiteral("Documento"), [this] { return screen_.canDocument(); },
        [this] { screen_.document(); }, false);

    auto* commands = plainRow();
    // Record commands on the left and booking commands on the right, split by a stretch.
    for (QPushButton* b : {add_, modify_, save_, delete_, exit_}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    for (QPushButton* b : {charges_, guests_, bill_, document_}) {
        commands->addWidget(b);
    }
    return commands;
}

QLineEdit* BookingWindow::addField(Field f, QString* value, int maxLength, int characters) {
    auto* edit = new QLineEdit(frame_);
    // A zero maxLength keeps QLineEdit's default limit, and zero characters leaves the width free,
    // as for the reference and the notes.
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    if (characters > 0) {
        edit->setFixedWidth(widthFor(edit, characters));
    }
    // Leaving any of these fields calls fieldLeft() with its Field, which the screen uses for
    // checks.
    binder_->text(edit, value).id(f).onLeft([this, f] { screen_.fieldLeft(f); });
    return edit;
}

QLabel* BookingWindow::valueLabel(const QString& accessibleName, std::function<QString()> text,
                                  bool bold) {
    QLabel* label = velmora::valueLabel(this, accessibleName, bold);
    binder_->label(label, std::move(text));
    // Labels are kept by accessible name for caption(). A repeated name replaces the earlier
    // label.
    captions_.insert(accessibleName, label);
    return label;
}

QLineEdit* BookingWindow::field(Field field) const {
    // Gives null for a field bound to a widget other than a QLineEdit, such as Field::RoomType,
    // which is bound to a combo box.
    return qobject_cast<QLineEdit*>(binder_->widget(field));
}

QPushButton* BookingWindow::command(const QString& accessibleName) const {
    // A linear search over the nine command buttons by accessible name, with null when none
    // matches.
    for (QPushButton* b :
         {add_, modify_, save_, delete_, exit_, charges_, guests_, bill_, document_}) {
        if (b->accessibleName() == accessibleName) {
            return b;
        }
    }
    return nullptr;
}

QLabel* BookingWindow::caption(const QString& accessibleName) const {
    // Gives null for a name never given to valueLabel(), which is QHash::value()'s default.
    return captions_.value(accessibleName);
}

void BookingWindow::runCommand(const std::function<void()>& command) {
    safely(run_, kProc, command);
    // refresh() runs once safely() returns, so the window shows whatever state the command left in
    // the model.
    refresh();
    // Checked after the refresh. accept() ends the exec() call in openBooking().
    if (screen_.closeRequested()) {
        accept();
        return;
    }
    focusRequested();
}

void BookingWindow::refresh() {
    binder_->show();
    // The guest's address and phones take room only when there is a guest.
    form_->setRowVisible(guestMore_,
                         !screen_.guestAddress().isEmpty() || !screen_.guestPhones().isEmpty());
    // Disabling the frame disables every field at once. The command buttons sit outside it and
    // follow their own enabledWhen rules.
    frame_->setEnabled(screen_.fieldsEnabled());
}

void BookingWindow::focusRequested() {
    const Field f = screen_.takeFocusRequest();
    if (f != Field::None) {
        binder_->focus(f);
    } else if (!screen_.fieldsEnabled()) {
        focusLater(screen_.canModify() ? modify_ : exit_);
    }
}

void BookingWindow::reject() {
    // Esc cancels a change; the window is left through "&Uscita".
    if (screen_.mode() != BookingScreen::Mode::View) {
        binder_->read();
        runCommand([this] { screen_.deleteOrCancel(); });
    } else {
        QDialog::reject();
    }
}

bool BookingWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only F5 is handled. Every other event goes on to QDialog's filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        if (watched == field(Field::Guest)) {
            binder_->read();
            runCommand([this] { screen_.newGuest(); });
            return true;
        }
        if (watched == field(Field::Company)) {
            binder_->read();
            // F5 on the company runs the same pickCompany() as the search button.
            runCommand([this] { screen_.pickCompany(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening

int openBooking(RunContext& run, int id, const QString& room, const QString& date,
                QWidget* parent) {
    // Stays 0 when opening an existing booking fails or the guarded block stops early.
    int result = 0;
    safely(run, kProc, [&] {
        BookingScreen screen(run);
        if (id > 0) {
            // An existing booking that cannot be opened shows no window at all.
            if (!screen.open(id)) {
                return;
            }
        } else {
            screen.openNew(room, date);
        }
        BookingWindow window(screen, run, parent);
        window.exec();
        // Read after exec() returns, once the window has closed.
        result = screen.resultId();
    });
    return result;
}

void registerBookingScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen<BookingRequest>([&run](const BookingRequest& request, QWidget* parent) {
        const int id = openBooking(run, request.id, request.room, request.date, parent);
        // The request succeeds only when a booking id came back, and it carries that id under
        // "id".
        return ScreenResult{id > 0, {{QStringLiteral("id"), id}}};
    });
    dialogs.registerScreen<BookingGuestsRequest>([&run](const BookingGuestsRequest& request,
                                                        QWidget* parent) {
        safely(run, QStringLiteral("PrenotazioneOspiti"), [&] {
            RecordEditor editor(run, bookingGuestsScreen(run, request.booking, request.heading));
            RecordEditorView view(editor, parent);
            view.exec();
        });
        // The guests editor always reports success, even if its guarded block stopped early.
        return ScreenResult{true, {}};
    });
    dialogs.registerScreen<BookingChargesRequest>(
        [&run](const BookingChargesRequest& request, QWidget* parent) {
            // Stays default-constructed unless the editor ran and bookingChargesClosed() gave its
            // result after the editor closed.
            ScreenResult result;
            safely(run, QStringLiteral("PrenotazioneAddebiti"), [&] {
                RecordEditor editor(run, bookingChargesScreen(run, chargedStay(run, request)));
                RecordEditorView view(editor, parent);
                view.exec();
                result = bookingChargesClosed(run, request.booking);
            });
            return result;
        });
    // Until the planning lists them, the saved booking is shown again at once,
    // so that its guests, charges and pre-bill can be reached.
    window.registerOpener(commands::kBookings, [&run](MainWindow& w) {
        // A new booking with no proposed room, starting on the working date. The id of a save made
        // in the second window is not used.
        const int saved = openBooking(run, 0, QString(), run.WorkingDate, &w);
        if (saved > 0) {
            openBooking(run, saved, QString(), QString(), &w);
        }
    });
}

} // namespace velmora
