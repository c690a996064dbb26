/*
 * Keyboard and layout rules shared by the program's forms. One application-wide filter turns Enter
 * and Up in entry fields into focus moves. It passes over "..." lookup buttons and leaves alone
 * fields marked through dynamic properties, which the helper functions set. Per-field filters
 * limit typed characters to digits or decimals, or format and complete dates; each one is a child
 * of its line edit. The free functions build captions, buttons, line edits and list grids with
 * accessible names and widths taken from the font.
 */
#include "frame/widgets/field_rules.h"

#include "frame/input_rules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace velmora {

namespace {

// Dynamic property holding the QAbstractButton* that Enter in the field clicks; setEnterTarget
// writes it and eventFilter reads it.
const char* const kEnterTarget = "velmoraEnterTarget";

// Disabled widgets, and any widget that is not a line edit, spin box or combo box, keep their own
// key handling.
bool isEntryField(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isEnabled()) {
        return false;
    }
    return qobject_cast<QLineEdit*>(widget) != nullptr ||
           qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr;
}

// While the field's own list is shown (combo drop-down or completer popup), Enter and Up belong to
// that list, so the focus must not move.
bool popupOpen(QObject* object) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        return combo->view() != nullptr && combo->view()->isVisible();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        return edit->completer() != nullptr && edit->completer()->popup() != nullptr &&
               edit->completer()->popup()->isVisible();
    }
    return false;
}

// Set by lookupButton; moveFocus steps over buttons carrying it.
const char* const kLookupButton = "velmoraLookupButton";
// Set by enterConfirms; eventFilter leaves every key of such a field to its window.
const char* const kEnterConfirms = "velmoraEnterConfirms";

// The standard dialogs (file chooser, input prompt, message box, printing)
// keep their own keys.
bool inStandardDialog(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return false;
    }
    // The top-level window decides, so a line edit inside a file dialog is excluded as well;
    // inherits also matches subclasses of these dialogs.
    const QWidget* window = widget->window();
    for (const char* name :
         {"QFileDialog", "QInputDialog", "QMessageBox", "QPrintDialog", "QPageSetupDialog",
          "QPrintPreviewDialog", "QColorDialog", "QFontDialog"}) {
        if (window->inherits(name)) {
            return true;
        }
    }
    return false;
}

// Sends a synthetic Tab or Backtab to the widget, so Qt's own tab chain picks the next widget.
// With field A, a "..." button, then field B, the first Tab lands on the button, a second Tab sent
// from the button lands on B, and the loop stops.
void moveFocus(QObject* from, bool forward) {
    QObject* target = from;
    // The field chain passes over the "..." buttons beside the fields; a
    // bounded number of steps, in case a window holds nothing else.
    for (int step = 0; step < 20; ++step) {
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &tab);
        QWidget* now = QApplication::focusWidget();
        // Stops when nothing has focus, when the focus did not move, or when it landed on anything
        // but a lookup button.
        if (now == nullptr || now == target || !now->property(kLookupButton).toBool()) {
            return;
        }
        target = now;
    }
}

} // namespace

void FieldNavigation::setEnterTarget(QWidget* field, QAbstractButton* button) {
    // A null or disabled button makes Enter move on as usual, because eventFilter checks the
    // target before clicking it.
    field->setProperty(kEnterTarget, QVariant::fromValue(button));
}

void FieldNavigation::install() {
    // The static pointer keeps repeated calls from installing a second filter; qApp owns the
    // filter, so a QApplication must already exist.
    static FieldNavigation* navigation = nullptr;
    if (navigation == nullptr) {
        navigation = new FieldNavigation(qApp);
        qApp->installEventFilter(navigation);
    }
}

// Sees every key press in the application before its receiver; returning true consumes the key.
// Focused push buttons and check boxes are handled first, then entry fields.
bool FieldNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || inStandardDialog(watched)) {
        return false;
    }
    const auto* pressed = static_cast<QKeyEvent*>(event);
    const bool enter = pressed->key() == Qt::Key_Return || pressed->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked out so both Enter keys count; Shift or
    // Ctrl with Enter pass through.
    if (enter && (pressed->modifiers() & ~Qt::KeypadModifier) == 0) {
        // Enter presses the command button that has the focus, and goes on
        // from a check box as from a field.
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button != nullptr && button->isEnabled() && button->hasFocus()) {
            // Clicked directly, because commandButton turns autoDefault off and the button would
            // not react to Enter otherwise.
            button->click();
            return true;
        }
        if (auto* box = qobject_cast<QCheckBox*>(watched);
            box != nullptr && box->isEnabled() && box->hasFocus()) {
            moveFocus(watched, true);
            return true;
        }
    }
    // Enter and Up on a field are acted on only when no popup is open and the field is not marked
    // by enterConfirms.
    if (!isEntryField(watched) || popupOpen(watched) ||
        watched->property(kEnterConfirms).toBool()) {
        return false;
    }
    // A combo box's own line edit forwards its keys to the combo box.
    if (qobject_cast<QComboBox*>(watched->parent()) != nullptr) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier other than the keypad one lets the key pass, so Shift+Up and similar keys keep
    // their editing meaning.
    if (key->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto* target = watched->property(kEnterTarget).value<QAbstractButton*>();
        if (target != nullptr && target->isEnabled()) {
            // The field is left first, as by any move of the focus.
            target->setFocus();
            target->click();
            return true;
        }
        // Without a usable target, Enter acts as Tab, passing over lookup buttons.
        moveFocus(watched, true);
        return true;
    }
    // Up stays with the lists and counters that use it.
    if (key->key() == Qt::Key_Up && qobject_cast<QLineEdit*>(watched) != nullptr) {
        moveFocus(watched, false);
        return true;
    }
    return false;
}

// The filter is a child of the line edit and is deleted with it; callers need not keep or delete
// what attach returns.
KeyFilter::KeyFilter(QLineEdit* edit, Kind kind) : QObject(edit), kind_(kind) {
    edit->installEventFilter(this);
}

KeyFilter* KeyFilter::attach(QLineEdit* edit, Kind kind) {
    return new KeyFilter(edit, kind);
}

// Only a single printable character typed without Ctrl or Alt is checked. The input rule returns 0
// to drop it, another code to insert that character instead, or the same code to let the line edit
// take the key as usual.
bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // The filter is only ever installed on the QLineEdit passed to its constructor.
    auto* edit = static_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without text (arrows, Delete, Home...) and shortcuts pass.
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
        !text[0].isPrint()) {
        return false;
    }
    const int code = text[0].unicode();
    const int kept =
        kind_ == Kind::Digits ? input::DigitsOnlyKey(code) : input::DecimalKey(code, edit->text());
    if (kept == 0) {
        return true;
    }
    if (kept != code) {
        // The replacement is inserted and the original key is consumed, so the line edit never
        // sees the typed character.
        edit->insert(QString(QChar(kept)));
        return true;
    }
    return false;
}

DateField::DateField(QLineEdit* edit, std::function<QString()> workingYear,
                     std::function<void(const QString&)> left)
    : QObject(edit), edit_(edit), workingYear_(std::move(workingYear)), left_(std::move(left)) {
    // The Digits filter below is installed after this one, so it sees key presses first; the only
    // slashes in the text are the ones typed() puts there.
    edit->installEventFilter(this);
    edit->setMaxLength(10);
    edit->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    KeyFilter::attach(edit, KeyFilter::Kind::Digits);
    // textEdited fires only for the operator's edits, not for setText, so the reformatting in
    // typed() does not call typed() again.
    connect(edit, &QLineEdit::textEdited, this, &DateField::typed);
}

QString DateField::shownWhileTyped(const QString& digits) {
    QString shown;
    // A slash goes before the third and fifth digit and at most eight digits are kept: "13122024"
    // gives "13/12/2024", and a ninth digit is dropped.
    for (qsizetype i = 0; i < digits.size() && i < 8; ++i) {
        if (i == 2 || i == 4) {
            shown += QLatin1Char('/');
        }
        shown += digits[i];
    }
    return shown;
}

void DateField::typed() {
    const QString text = edit_->text();
    // The cursor stays after the same digit.
    const int digitsBefore =
        int(input::StripChars(text.left(edit_->cursorPosition()), QStringLiteral("/")).size());
    const QString shown = shownWhileTyped(input::StripChars(text, QStringLiteral("/")));
    // Already formatted: the text and the cursor are left as they are.
    if (shown == text) {
        return;
    }
    edit_->setText(shown);
    int cursor = 0;
    for (int digits = 0; cursor < shown.size() && digits < digitsBefore; ++cursor) {
        if (shown[cursor] != QLatin1Char('/')) {
            ++digits;
        }
    }
    edit_->setCursorPosition(cursor);
}

void DateField::complete() {
    // Bare digits and the year read at this moment go to NormalizeDate. setText does not emit
    // textEdited, so typed() does not run on the result.
    const QString completed =
        input::NormalizeDate(input::StripChars(edit_->text(), QStringLiteral("/")), workingYear_());
    edit_->setText(completed);
    if (left_) {
        left_(completed);
    }
}

DateField* DateField::attach(QLineEdit* edit, std::function<QString()> workingYear,
                             std::function<void(const QString&)> left) {
    return new DateField(edit, std::move(workingYear), std::move(left));
}

// Returns false except for F6, so focus-out and shortcut events still reach the line edit.
bool DateField::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    // Runs on every focus loss, whatever the reason and even when the text is unchanged, so left
    // is called each time.
    case QEvent::FocusOut:
        complete();
        break;
    case QEvent::ShortcutOverride: {
        // Sent before any shortcut or window key handler sees the key.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        // Alt with a letter is a button's mnemonic; Ctrl stays with editing.
        const bool mnemonic = (key->modifiers() & Qt::AltModifier) && key->key() != Qt::Key_Alt;
        // F6 is excluded because its key press replaces the text next; completing first would
        // report the old date through left.
        if (edit_->hasFocus() && ((functionKey && key->key() != Qt::Key_F6) || mnemonic)) {
            complete();
        }
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
            // Today's date is written without calling left; it is completed and reported when the
            // field is next left.
            edit_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void CenterWindow(QWidget* window) {
    // Falls back to the primary screen when the window has none yet; with no screen at all, the
    // window is not moved.
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // A window not shown nor sized yet takes now the size it would open at.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
    }
    // The layout may need more than the size asked for: the window opens at
    // least that large, so it is centred on what it will take, within the screen.
    const QSize size = window->size().expandedTo(window->minimumSizeHint());
    // With an available area of 1920×1040 at (0,0) and a window of 800×600, the window goes to
    // (560,220). std::max puts a window taller or wider than the area at its top or left edge.
    window->move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                 area.top() + std::max(0, (area.height() - size.height()) / 2));
}

void SetWindowTitle(QWidget* window, const QString& text) {
    window->setWindowTitle(text);
    window->setAccessibleName(text);
}

QPushButton* commandButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    QString name = caption;
    // The caption is copied first because remove changes its string: "Ann&ulla" gives the
    // accessible name "Annulla".
    button->setAccessibleName(name.remove(QLatin1Char('&')));
    // autoDefault off: Enter on a focused button is handled by FieldNavigation's click instead.
    button->setAutoDefault(false);
    return button;
}

void enterConfirms(QWidget* field) {
    field->setProperty(kEnterConfirms, true);
}

QPushButton* lookupButton(const QString& caption, QWidget* parent) {
    auto* button = commandButton(QStringLiteral("..."), parent);
    // Replaces the accessible name "..." that commandButton gave the button.
    button->setAccessibleName(caption);
    button->setProperty(kLookupButton, true);
    return button;
}

QLabel* captionFor(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    labelField(label, field);
    return label;
}

void labelField(QLabel* label, QWidget* field) {
    // The buddy lets the label's Alt mnemonic put the focus on the field. The accessible name
    // drops "&" and trailing colons and spaces, so "&Data:" becomes "Data".
    label->setBuddy(field);
    QString caption = label->text();
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char(' '))) {
        caption.chop(1);
    }
    field->setAccessibleName(caption);
}

int widthFor(const QWidget* widget, int characters) {
    // Three quarters of the width of 'M' per character plus 16 pixels: with 'M' at 12 pixels and
    // 10 characters, 12·10·3/4+16 = 106. The division comes after the multiplication.
    return widget->fontMetrics().horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4 + 16;
}

QLineEdit* lineEdit(QWidget* parent, int maxLength, int characters) {
    auto* edit = new QLineEdit(parent);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    if (characters > 0) {
        edit->setFixedWidth(widthFor(edit, characters));
    }
    return edit;
}

bool leftByOperator(QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Activation and popup focus changes come from another window or a popup taking the focus, not
    // from the operator moving on.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void focusLater(QWidget* widget) {
    if (widget != nullptr && widget->isEnabled()) {
        // The widget is the timer's context, so the call is dropped if the widget is destroyed
        // before the event loop runs it.
        QTimer::singleShot(0, widget, qOverload<>(&QWidget::setFocus));
    }
}

QHBoxLayout* plainRow() {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    return line;
}

QLabel* valueLabel(QWidget* parent, const QString& accessibleName, bool bold) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(accessibleName);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void setUpListGrid(QTableView* grid, const QString& accessibleName) {
    grid->setAccessibleName(accessibleName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    // Rows are six pixels taller than a line of the grid's font.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

// widths must hold at least captions.size() entries.
int sizeListColumns(QTableView* grid, const QStringList& captions, const int* widths) {
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView* header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics captionMetrics(bold);
    int width = 0;
    for (int column = 0; column < captions.size(); ++column) {
        // Example: with '0' at 7 pixels and widths[column] = 5, the column gets 35 pixels. A bold
        // caption 40 pixels wide needs 47 (one digit of padding), so 47 wins.
        const int caption = captionMetrics.horizontalAdvance(captions.at(column)) + digit;
        header->resizeSection(column, qMax(digit * widths[column], caption));
        // Adds the size the header actually gave the section, not the size that was asked for.
        width += header->sectionSize(column);
    }
    return width;
}

} // namespace velmora
