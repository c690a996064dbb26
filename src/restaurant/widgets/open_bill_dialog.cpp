/*
 * Builds the dialog that opens a bill, binding each widget to a field of the OpenBillScreen
 * through a FieldBinder. Leaving a field or choosing from a list runs the screen's leave rule
 * under safely. showFields then copies the screen's values back into the widgets, and
 * focusRequested moves the focus where the screen asked. Registra reads every widget into the
 * screen and accepts only when save() succeeds. The build functions must run before the tab chain
 * is made, because the chain uses the list and the search buttons they create.
 */
#include "frame/run_context.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "restaurant/widgets/bill_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The procedure name that guarded passes to safely for every command of the dialog.
const QString kOpenProc = QStringLiteral("ApriConto");

} // namespace

OpenBillDialog::OpenBillDialog(OpenBillScreen& screen, RunContext& run, QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    using Field = OpenBillScreen::Field;
    SetWindowTitle(this, OpenBillScreen::title());
    // A field left, a list chosen: the screen's rule, then what it made of the fields.
    binder_ = new FieldBinder(this, [this](const std::function<void()>& command) {
        guarded(command);
        showFields();
        focusRequested();
    });
    // A field counts as left only when the focus has not moved to Annulla, so pressing Annulla
    // does not first run the rule of the field just left.
    binder_->setLeftWhen([this](QEvent*) { return QApplication::focusWidget() != cancel_; });
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(form);
    buildWhenAndWhere(form);
    buildWhoAndWhy(form);

    auto* commands = new QHBoxLayout;
    save_ = commandButton(QStringLiteral("&Registra"), this);
    cancel_ = commandButton(QStringLiteral("&Annulla"), this);
    commands->addStretch();
    commands->addWidget(save_);
    commands->addWidget(cancel_);
    layout->addSpacing(8);
    layout->addLayout(commands);

    connect(save_, &QPushButton::clicked, this, [this] {
        // The widgets are read into the screen before save(), so a field still being typed is
        // included.
        binder_->read();
        bool saved = false;
        guarded([&] { saved = screen_.save(); });
        // The fields are shown again in both cases, since save() may have changed them; saved
        // stays false unless save() returned true.
        showFields();
        if (saved) {
            accept();
        } else {
            focusRequested();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Enter goes from field to field in this order, then to "&Registra".
    QWidget* chain[] = {binder_->widget(Field::Date),
                        binder_->widget(Field::Hours),
                        binder_->widget(Field::Minutes),
                        binder_->widget(Field::Table),
                        binder_->widget(Field::Covers),
                        waiterList_,
                        binder_->widget(Field::Waiter),
                        binder_->widget(Field::Reference),
                        binder_->widget(Field::Notes),
                        binder_->widget(Field::Guest),
                        guestSearch_,
                        binder_->widget(Field::Customer),
                        customerSearch_,
                        save_,
                        cancel_};
    // Chains each widget to the next, so the order above becomes the focus order.
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
    showFields();
    setMinimumWidth(560);
    adjustSize();
    CenterWindow(this);
    // A table chosen before (on the map) leaves the covers to type first.
    binder_->widget(screen_.table.isEmpty() ? Field::Table : Field::Covers)->setFocus();
}

QLineEdit* OpenBillDialog::addField(OpenBillScreen::Field f, QString* value, int maxLength,
                                    int characters) {
    // Binds the edit to the screen's string; leaving the edit runs the screen's rule for f.
    QLineEdit* edit = lineEdit(this, maxLength, characters);
    binder_->text(edit, value).id(f).onLeft([this, f] { screen_.leave(f); });
    return edit;
}

void OpenBillDialog::buildWhenAndWhere(QFormLayout* form) {
    using Field = OpenBillScreen::Field;
    // Hall and id
    auto* hall = velmora::valueLabel(this, QStringLiteral("Sala"), true);
    auto* id = velmora::valueLabel(this, QStringLiteral("id"), true);
    binder_->label(hall, [this] { return screen_.hall(); });
    binder_->label(id, [this] { return screen_.idCaption(); });
    auto* hallRow = plainRow();
    hallRow->addWidget(hall);
    hallRow->addStretch();
    hallRow->addWidget(new QLabel(QStringLiteral("id:"), this));
    hallRow->addWidget(id);
    form->addRow(QStringLiteral("Sala:"), hallRow);

    // Date and time
    QLineEdit* date = lineEdit(this, 10, 10);
    // The working year is passed as a function, so it is read whenever the binder needs it rather
    // than once here.
    binder_->date(date, &screen_.date, [this] { return run_.WorkingYear; })
        .id(Field::Date)
        .onLeft([this] { screen_.leave(OpenBillScreen::Field::Date); });
    QLineEdit* hours = addField(Field::Hours, &screen_.hours, 2, 2);
    QLineEdit* minutes = addField(Field::Minutes, &screen_.minutes, 2, 2);
    // Hours and minutes take digits only, two at most each, right-aligned like numbers.
    for (QLineEdit* edit : {hours, minutes}) {
        KeyFilter::attach(edit, KeyFilter::Kind::Digits);
        edit->setAlignment(Qt::AlignRight);
    }
    hours->setAccessibleName(QStringLiteral("Ore"));
    minutes->setAccessibleName(QStringLiteral("Minuti"));
    auto* meal = velmora::valueLabel(this, QStringLiteral("Pranzo o cena"), true);
    binder_->label(meal, [this] { return screen_.mealCaption(); });
    auto* timeRow = plainRow();
    timeRow->addWidget(date);
    timeRow->addSpacing(16);
    timeRow->addWidget(captionFor(QStringLiteral("&Ora:"), hours, this));
    hours->setAccessibleName(QStringLiteral("Ore"));
    timeRow->addWidget(hours);
    timeRow->addWidget(new QLabel(QStringLiteral(":"), this));
    timeRow->addWidget(minutes);
    timeRow->addSpacing(16);
    timeRow->addWidget(meal);
    timeRow->addStretch();
    form->addRow(captionFor(QStringLiteral("&Data:"), date, this), timeRow);

    // Table and covers
    QLineEdit* table = addField(Field::Table, &screen_.table, 10, 6);
    QLineEdit* covers = addField(Field::Covers, &screen_.covers, 3, 4);
    KeyFilter::attach(covers, KeyFilter::Kind::Digits);
    covers->setAlignment(Qt::AlignRight);
    auto* tableRow = plainRow();
    tableRow->addWidget(table);
    tableRow->addSpacing(16);
    tableRow->addWidget(captionFor(QStringLiteral("C&operti:"), covers, this));
    tableRow->addWidget(covers);
    tableRow->addStretch();
    form->addRow(captionFor(QStringLiteral("&Tavolo:"), table, this), tableRow);

    // Waiter: the list and the text it fills
    waiterList_ = new QComboBox(this);
    // An empty first item stands for no waiter, so the combo's row is the screen's waiterIndex
    // plus one: index -1 shows the empty row and index 2 shows row 3.
    waiterList_->addItem(QString());
    waiterList_->addItems(screen_.waiterList());
    waiterList_->setMinimumWidth(widthFor(waiterList_, 16));
    binder_
        ->choice(
            waiterList_, [this] { return screen_.waiterIndex + 1; },
            [this](int index) { screen_.waiterIndex = index - 1; })
        .id(Field::WaiterList)
        .onLeft([this] { screen_.leave(OpenBillScreen::Field::WaiterList); });
    QLineEdit* waiter = addField(Field::Waiter, &screen_.waiter, 10, 8);
    waiter->setAccessibleName(QStringLiteral("Codice cameriere"));
    auto* waiterRow = plainRow();
    waiterRow->addWidget(waiterList_);
    waiterRow->addWidget(captionFor(QStringLiteral("Codi&ce:"), waiter, this));
    waiterRow->addWidget(waiter);
    waiterRow->addStretch();
    form->addRow(captionFor(QStringLiteral("Ca&meriere:"), waiterList_, this), waiterRow);
    waiterList_->setAccessibleName(QStringLiteral("Elenco camerieri"));
    // A waiter chosen in the list shows its code at once, whatever is pressed next.
    connect(waiterList_, &QComboBox::activated, this, [this] {
        binder_->read();
        screen_.leave(OpenBillScreen::Field::WaiterList);
        showFields();
    });
}

void OpenBillDialog::buildWhoAndWhy(QFormLayout* form) {
    using Field = OpenBillScreen::Field;
    QLineEdit* reference = addField(Field::Reference, &screen_.reference, 50, 0);
    form->addRow(captionFor(QStringLiteral("Ri&ferimento:"), reference, this), reference);
    QLineEdit* notes = addField(Field::Notes, &screen_.notes, 255, 0);
    form->addRow(captionFor(QStringLiteral("&Note:"), notes, this), notes);

    // Guest
    QLineEdit* guest = addField(Field::Guest, &screen_.guestId, 9, 8);
    KeyFilter::attach(guest, KeyFilter::Kind::Digits);
    guest->setAlignment(Qt::AlignRight);
    guestSearch_ = lookupButton(QStringLiteral("Cerca Ospite"), this);
    // The search buttons are kept narrow, at most 32 wide.
    guestSearch_->setMaximumWidth(32);
    auto* guestName = new QLabel(this);
    guestName->setAccessibleName(QStringLiteral("Nominativo ospite"));
    guestAddress_ = new QLabel(this);
    guestAddress_->setAccessibleName(QStringLiteral("Indirizzo ospite"));
    guestPhones_ = new QLabel(this);
    guestPhones_->setAccessibleName(QStringLiteral("Telefoni ospite"));
    binder_->label(guestName, [this] { return screen_.guestName(); });
    binder_->label(guestAddress_, [this] { return screen_.guestAddress(); });
    binder_->label(guestPhones_, [this] { return screen_.guestPhones(); });
    auto* guestRow = plainRow();
    guestRow->addWidget(guest);
    guestRow->addWidget(guestSearch_);
    guestRow->addWidget(guestName, 1);
    form->addRow(captionFor(QStringLiteral("Osp&ite:"), guest, this), guestRow);
    form->addRow(QString(), guestAddress_);
    form->addRow(QString(), guestPhones_);
    // The form is kept so that showFields can later hide or show the guest's address and phone
    // rows.
    guestRows_ = form;

    // Customer
    QLineEdit* customer = addField(Field::Customer, &screen_.customer, 8, 9);
    customerSearch_ = lookupButton(QStringLiteral("Cerca Cliente"), this);
    customerSearch_->setMaximumWidth(32);
    auto* customerName = new QLabel(this);
    customerName->setAccessibleName(QStringLiteral("Ragione sociale"));
    binder_->label(customerName, [this] { return screen_.customerName(); });
    auto* customerRow = plainRow();
    customerRow->addWidget(customer);
    customerRow->addWidget(customerSearch_);
    customerRow->addWidget(customerName, 1);
    form->addRow(captionFor(QStringLiteral("C&liente:"), customer, this), customerRow);
    connect(guestSearch_, &QPushButton::clicked, this, [this] {
        // Typed text is read into the screen first, so the screen sees what was typed when the
        // pick runs; the fields are then shown with what the pick set.
        binder_->read();
        guarded([this] { screen_.pickGuest(); });
        showFields();
    });
    connect(customerSearch_, &QPushButton::clicked, this, [this] {
        binder_->read();
        guarded([this] { screen_.pickCustomer(); });
        showFields();
    });
}

QLineEdit* OpenBillDialog::field(OpenBillScreen::Field field) const {
    // qobject_cast gives nullptr for a field bound to a widget that is not a line edit, such as
    // the waiter list.
    return qobject_cast<QLineEdit*>(binder_->widget(field));
}

void OpenBillDialog::guarded(const std::function<void()>& action) {
    safely(run_, kOpenProc, action);
}

void OpenBillDialog::showFields() {
    // Copies every bound value and label from the screen into its widget before the rows are shown
    // or hidden.
    binder_->show();
    // The guest's address and phones take room only when there is a guest.
    guestRows_->setRowVisible(guestAddress_, !screen_.guestAddress().isEmpty());
    guestRows_->setRowVisible(guestPhones_, !screen_.guestPhones().isEmpty());
}

void OpenBillDialog::focusRequested() {
    // Hands the binder the field that the screen's takeFocusRequest returns at this call.
    binder_->focus(screen_.takeFocusRequest());
}

} // namespace velmora
