#include "hotel/widgets/booking_window.h"

#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"
#include "frame/widgets/qt_dialogs.h"
#include "hotel/booking_charges_screen.h"
#include "hotel/booking_guests_screen.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kProc = QStringLiteral("GestionePrenotazione");

using Field = BookingScreen::Field;

} // namespace

BookingWindow::BookingWindow(BookingScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    SetWindowTitle(this, BookingScreen::title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    // Id and the document label, outside the frame of the fields.
    auto* top = plainRow();
    top->addWidget(new QLabel(QStringLiteral("Record ID:"), this));
    top->addWidget(valueLabel(QStringLiteral("Record ID"), true));
    top->addStretch();
    QLabel* document = valueLabel(QStringLiteral("Documento emesso"), true);
    document->setStyleSheet(QStringLiteral("color: #b00000;"));
    top->addWidget(document);
    layout->addLayout(top);

    frame_ = new QGroupBox(this);
    auto* form = new QFormLayout(frame_);
    form_ = form;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(frame_);

    // Dates
    QLineEdit* arrival = addField(Field::Arrival, 10, 10);
    DateField::attach(arrival, [this] { return run_.WorkingYear; });
    QLineEdit* nights = addField(Field::Nights, 4, 4);
    KeyFilter::attach(nights, KeyFilter::Kind::Digits);
    nights->setAlignment(Qt::AlignRight);
    auto* dates = plainRow();
    dates->addWidget(arrival);
    dates->addSpacing(12);
    dates->addWidget(captionFor(QStringLiteral("G&iorni:"), nights, frame_));
    dates->addWidget(nights);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Data Partenza:"), frame_));
    dates->addWidget(valueLabel(QStringLiteral("Data Partenza"), true));
    dates->addStretch();
    form->addRow(captionFor(QStringLiteral("&Data Arrivo:"), arrival, frame_), dates);

    // Room and room type
    QLineEdit* room = addField(Field::Room, 10, 6);
    // A room code is letters and digits: nothing else gets into the field.
    room->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,10}")), room));
    roomType_ = new QComboBox(frame_);
    roomType_->addItems(hotel::roomTypes());
    roomType_->setMinimumWidth(widthFor(roomType_, 14));
    roomType_->installEventFilter(this);
    connect(roomType_, &QComboBox::activated, this, [this](int index) {
        if (index != screen_.posti) {
            readWidgets();
            act([&] { screen_.roomTypeChosen(index); });
        }
    });
    auto* roomRow = plainRow();
    roomRow->addWidget(room);
    roomRow->addSpacing(12);
    roomRow->addWidget(captionFor(QStringLiteral("&Tipo:"), roomType_, frame_));
    roomRow->addWidget(roomType_);
    roomRow->addStretch();
    form->addRow(captionFor(QStringLiteral("&Camera:"), room, frame_), roomRow);

    // Guest: search, F5 for a new one, and what the registry says of it.
    QLineEdit* guest = addField(Field::Guest, 9, 8);
    KeyFilter::attach(guest, KeyFilter::Kind::Digits);
    guest->setAlignment(Qt::AlignRight);
    QPushButton* guestSearch = lookupButton(QStringLiteral("Cerca Ospite"), frame_);
    guestSearch->setMaximumWidth(32);
    connect(guestSearch, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.pickGuest(); });
    });
    auto* guestRow = plainRow();
    guestRow->addWidget(guest);
    guestRow->addWidget(guestSearch);
    guestRow->addWidget(valueLabel(QStringLiteral("Nominativo ospite"), true), 1);
    guestRow->addWidget(new QLabel(QStringLiteral("Fascia:"), frame_));
    guestRow->addWidget(valueLabel(QStringLiteral("Fascia"), true));
    guestRow->addSpacing(12);
    guestRow->addWidget(new QLabel(QStringLiteral("Premi F5 per nuovo"), frame_));
    form->addRow(captionFor(QStringLiteral("&Ospite:"), guest, frame_), guestRow);
    guestMore_ = plainRow();
    guestMore_->addWidget(valueLabel(QStringLiteral("Indirizzo ospite")), 1);
    guestMore_->addWidget(valueLabel(QStringLiteral("Telefoni ospite")));
    form->addRow(QString(), guestMore_);

    // Company
    QLineEdit* company = addField(Field::Company, 8, 9);
    QPushButton* companySearch = lookupButton(QStringLiteral("Cerca Azienda"), frame_);
    companySearch->setMaximumWidth(32);
    connect(companySearch, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.pickCompany(); });
    });
    auto* companyRow = plainRow();
    companyRow->addWidget(company);
    companyRow->addWidget(companySearch);
    companyRow->addWidget(valueLabel(QStringLiteral("Ragione sociale")), 1);
    companyRow->addWidget(new QLabel(QStringLiteral("Premi F5 per nuovo"), frame_));
    form->addRow(captionFor(QStringLiteral("A&zienda:"), company, frame_), companyRow);

    QLineEdit* reference = addField(Field::Reference, 50, 0);
    form->addRow(captionFor(QStringLiteral("Ri&ferimento:"), reference, frame_), reference);
    QLineEdit* note = addField(Field::Note, 60, 0);
    QLineEdit* note2 = addField(Field::Note2, 60, 0);
    note2->setAccessibleName(QStringLiteral("Note 2"));
    auto* notes = plainRow();
    notes->addWidget(note);
    notes->addWidget(note2);
    form->addRow(captionFor(QStringLiteral("&Note:"), note, frame_), notes);

    // Price, discount, board
    QLineEdit* price = addField(Field::Price, 14, 10);
    QLineEdit* discount = addField(Field::Discount, 14, 10);
    for (QLineEdit* amount : {price, discount}) {
        KeyFilter::attach(amount, KeyFilter::Kind::Decimal);
        amount->setAlignment(Qt::AlignRight);
    }
    board_ = new QComboBox(frame_);
    board_->addItems(BookingScreen::boardList());
    auto* priceRow = plainRow();
    priceRow->addWidget(price);
    priceRow->addSpacing(12);
    priceRow->addWidget(captionFor(QStringLiteral("&Sconto:"), discount, frame_));
    priceRow->addWidget(discount);
    priceRow->addSpacing(12);
    priceRow->addWidget(captionFor(QStringLiteral("&Pensione:"), board_, frame_));
    priceRow->addWidget(board_);
    priceRow->addStretch();
    form->addRow(captionFor(QStringLiteral("Pr&ezzo giorno:"), price, frame_), priceRow);
    // The price the guest or the room type just gave: said here, so that the
    // typing goes on.
    QLabel* notice = valueLabel(QStringLiteral("Avviso"), true);
    notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    form->addRow(QString(), notice);

    toConfirm_ = new QCheckBox(QStringLiteral("Da confermare"), frame_);
    test_ = new QCheckBox(QStringLiteral("Test"), frame_);
    arrived_ = new QCheckBox(QStringLiteral("Arrivato"), frame_);
    notReady_ = new QCheckBox(QStringLiteral("Non Pronta"), frame_);
    auto* flags = plainRow();
    for (QCheckBox* box : {toConfirm_, test_, arrived_, notReady_}) {
        box->setAccessibleName(box->text());
        flags->addWidget(box);
        flags->addSpacing(12);
    }
    flags->addStretch();
    form->addRow(QString(), flags);

    // Totals
    auto* totals = plainRow();
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Addebiti:"), this));
    QLabel* charges = valueLabel(QStringLiteral("Addebiti"), true);
    charges->setMinimumWidth(widthFor(charges, 10));
    charges->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(charges);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("TOTALE:"), this));
    QLabel* total = valueLabel(QStringLiteral("TOTALE"), true);
    total->setMinimumWidth(widthFor(total, 10));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(total);
    layout->addLayout(totals);

    // Commands
    auto* commands = plainRow();
    add_ = commandButton(QStringLiteral("&Aggiungi"), this);
    modify_ = commandButton(QStringLiteral("&Modifica"), this);
    save_ = commandButton(QStringLiteral("&Registra"), this);
    delete_ = commandButton(QStringLiteral("&Annulla"), this);
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    charges_ = commandButton(QStringLiteral("Adde&biti"), this);
    guests_ = commandButton(QStringLiteral("Ospiti"), this);
    bill_ = commandButton(QStringLiteral("Conto"), this);
    document_ = commandButton(QStringLiteral("Documento"), this);
    for (QPushButton* b : {add_, modify_, save_, delete_, exit_}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    for (QPushButton* b : {charges_, guests_, bill_, document_}) {
        commands->addWidget(b);
    }
    layout->addSpacing(6);
    layout->addLayout(commands);

    connect(add_, &QPushButton::clicked, this, [this] { act([this] { screen_.add(); }); });
    connect(modify_, &QPushButton::clicked, this, [this] { act([this] { screen_.modify(); }); });
    connect(save_, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.save(); });
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        readWidgets();
        act([this] { screen_.deleteOrCancel(); });
    });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    connect(charges_, &QPushButton::clicked, this, [this] { act([this] { screen_.charges(); }); });
    connect(guests_, &QPushButton::clicked, this, [this] { act([this] { screen_.guests(); }); });
    connect(bill_, &QPushButton::clicked, this, [this] { act([this] { screen_.bill(); }); });
    connect(document_, &QPushButton::clicked, this,
            [this] { act([this] { screen_.document(); }); });

    // Enter goes from field to field in this order, then to "&Registra".
    QWidget* chain[] = {
        arrival, nights, room,     roomType_, guest,      guestSearch, company,  reference, note,
        note2,   price,  discount, board_,    toConfirm_, test_,       arrived_, notReady_, save_,
        delete_, add_,   modify_,  exit_,     charges_,   guests_,     bill_,    document_};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    setTabOrder(guestSearch, company);
    setTabOrder(companySearch, reference);
    refresh();
    setMinimumWidth(760);
    adjustSize();
    CenterWindow(this);
    focusRequested();
}

QLineEdit* BookingWindow::addField(Field f, int maxLength, int characters) {
    auto* edit = new QLineEdit(frame_);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    if (characters > 0) {
        edit->setFixedWidth(widthFor(edit, characters));
    }
    edit->installEventFilter(this);
    fields_.insert(f, edit);
    return edit;
}

QLabel* BookingWindow::valueLabel(const QString& accessibleName, bool bold) {
    QLabel* label = velmora::valueLabel(this, accessibleName, bold);
    captions_.insert(accessibleName, label);
    return label;
}

QPushButton* BookingWindow::command(const QString& accessibleName) const {
    for (QPushButton* b :
         {add_, modify_, save_, delete_, exit_, charges_, guests_, bill_, document_}) {
        if (b->accessibleName() == accessibleName) {
            return b;
        }
    }
    return nullptr;
}

QLabel* BookingWindow::caption(const QString& accessibleName) const {
    return captions_.value(accessibleName);
}

void BookingWindow::act(const std::function<void()>& action) {
    safely(run_, kProc, action);
    refresh();
    if (screen_.closeRequested()) {
        accept();
        return;
    }
    focusRequested();
}

void BookingWindow::readWidgets() {
    screen_.arrival = fields_[Field::Arrival]->text();
    screen_.nights = fields_[Field::Nights]->text();
    if (!screen_.roomLocked()) {
        screen_.room = fields_[Field::Room]->text();
    }
    screen_.guestId = fields_[Field::Guest]->text();
    screen_.company = fields_[Field::Company]->text();
    screen_.reference = fields_[Field::Reference]->text();
    screen_.note = fields_[Field::Note]->text();
    screen_.note2 = fields_[Field::Note2]->text();
    screen_.price = fields_[Field::Price]->text();
    screen_.discount = fields_[Field::Discount]->text();
    screen_.board = board_->currentIndex();
    screen_.toConfirm = toConfirm_->isChecked();
    screen_.test = test_->isChecked();
    screen_.arrived = arrived_->isChecked();
    screen_.notReady = notReady_->isChecked();
}

void BookingWindow::refresh() {
    const QList<QPair<Field, QString>> values{
        {Field::Arrival, screen_.arrival}, {Field::Nights, screen_.nights},
        {Field::Room, screen_.room},       {Field::Guest, screen_.guestId},
        {Field::Company, screen_.company}, {Field::Reference, screen_.reference},
        {Field::Note, screen_.note},       {Field::Note2, screen_.note2},
        {Field::Price, screen_.price},     {Field::Discount, screen_.discount}};
    for (const auto& [f, text] : values) {
        QLineEdit* edit = fields_[f];
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
    fields_[Field::Room]->setReadOnly(screen_.roomLocked());
    roomType_->setCurrentIndex(screen_.posti);
    board_->setCurrentIndex(screen_.board);
    toConfirm_->setChecked(screen_.toConfirm);
    test_->setChecked(screen_.test);
    arrived_->setChecked(screen_.arrived);
    notReady_->setChecked(screen_.notReady);

    captions_[QStringLiteral("Record ID")]->setText(screen_.idCaption());
    captions_[QStringLiteral("Documento emesso")]->setText(screen_.documentLabel());
    captions_[QStringLiteral("Avviso")]->setText(screen_.notice());
    captions_[QStringLiteral("Data Partenza")]->setText(screen_.departure());
    captions_[QStringLiteral("Nominativo ospite")]->setText(screen_.guestName());
    captions_[QStringLiteral("Fascia")]->setText(screen_.guestBand());
    captions_[QStringLiteral("Indirizzo ospite")]->setText(screen_.guestAddress());
    captions_[QStringLiteral("Telefoni ospite")]->setText(screen_.guestPhones());
    captions_[QStringLiteral("Ragione sociale")]->setText(screen_.companyName());
    // The guest's address and phones take room only when there is a guest.
    form_->setRowVisible(guestMore_,
                         !screen_.guestAddress().isEmpty() || !screen_.guestPhones().isEmpty());
    captions_[QStringLiteral("Addebiti")]->setText(screen_.chargesText());
    captions_[QStringLiteral("TOTALE")]->setText(screen_.totalText());

    frame_->setEnabled(screen_.fieldsEnabled());
    add_->setEnabled(screen_.canAdd());
    modify_->setEnabled(screen_.canModify());
    save_->setEnabled(screen_.canSave());
    delete_->setEnabled(screen_.canDelete());
    delete_->setText(screen_.deleteCaption());
    delete_->setAccessibleName(QString(screen_.deleteCaption()).remove(QLatin1Char('&')));
    exit_->setEnabled(screen_.canExit());
    charges_->setEnabled(screen_.canCharges());
    guests_->setEnabled(screen_.canGuests());
    bill_->setEnabled(screen_.canBill());
    document_->setEnabled(screen_.canDocument());
}

void BookingWindow::focusRequested() {
    const Field f = screen_.takeFocusRequest();
    QWidget* target = nullptr;
    if (f == Field::RoomType) {
        target = roomType_;
    } else if (f != Field::None) {
        target = fields_.value(f);
    } else if (!screen_.fieldsEnabled()) {
        target = screen_.canModify() ? modify_ : exit_;
    }
    if (target != nullptr && target->isEnabled()) {
        QTimer::singleShot(0, target, qOverload<>(&QWidget::setFocus));
    }
}

void BookingWindow::reject() {
    // Esc cancels a change; the window is left through "&Uscita".
    if (screen_.mode() != BookingScreen::Mode::View) {
        readWidgets();
        act([this] { screen_.deleteOrCancel(); });
    } else {
        QDialog::reject();
    }
}

bool BookingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        if (watched == fields_.value(Field::Guest)) {
            readWidgets();
            act([this] { screen_.newGuest(); });
            return true;
        }
        if (watched == fields_.value(Field::Company)) {
            readWidgets();
            act([this] { screen_.pickCompany(); });
            return true;
        }
    }
    if (leftByOperator(event) && screen_.fieldsEnabled() &&
        QApplication::focusWidget() != delete_) {
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
            if (it.value() == watched) {
                const Field left = it.key();
                readWidgets();
                act([&] { screen_.leave(left); });
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening

int openBooking(RunContext& run, int id, const QString& room, const QString& date,
                QWidget* parent) {
    int result = 0;
    safely(run, kProc, [&] {
        BookingScreen screen(run);
        if (id > 0) {
            if (!screen.open(id)) {
                return;
            }
        } else {
            screen.openNew(room, date);
        }
        BookingWindow window(screen, run, parent);
        window.exec();
        result = screen.resultId();
    });
    return result;
}

void registerBookingScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen(ScreenKind::Booking, [&run](const ScreenRequest& request,
                                                       QWidget* parent) {
        const int id = openBooking(run, request.params.value(QStringLiteral("id")).toInt(),
                                   request.params.value(QStringLiteral("room")).toString(),
                                   request.params.value(QStringLiteral("date")).toString(), parent);
        return ScreenResult{id > 0, {{QStringLiteral("id"), id}}};
    });
    dialogs.registerScreen(ScreenKind::BookingGuests, [&run](const ScreenRequest& request,
                                                             QWidget* parent) {
        safely(run, QStringLiteral("PrenotazioneOspiti"), [&] {
            RecordEditor editor(
                run,
                bookingGuestsScreen(run, request.params.value(QStringLiteral("booking")).toInt(),
                                    request.params.value(QStringLiteral("heading")).toString()));
            RecordEditorView view(editor, parent);
            view.exec();
        });
        return ScreenResult{true, {}};
    });
    dialogs.registerScreen(ScreenKind::BookingCharges, [&run](const ScreenRequest& request,
                                                              QWidget* parent) {
        const int booking = request.params.value(QStringLiteral("booking")).toInt();
        ScreenResult result;
        safely(run, QStringLiteral("PrenotazioneAddebiti"), [&] {
            RecordEditor editor(
                run,
                bookingChargesScreen(
                    run, chargedStay(run, booking,
                                     request.params.value(QStringLiteral("heading")).toString(),
                                     request.params.value(QStringLiteral("dates")).toString())));
            RecordEditorView view(editor, parent);
            view.exec();
            result = bookingChargesClosed(run, booking);
        });
        return result;
    });
    // Until the planning lists them, the saved booking is shown again at once,
    // so that its guests, charges and pre-bill can be reached.
    window.registerOpener(Command::Bookings, [&run](MainWindow& w) {
        const int saved = openBooking(run, 0, QString(), run.WorkingDate, &w);
        if (saved > 0) {
            openBooking(run, saved, QString(), QString(), &w);
        }
    });
}

} // namespace velmora
