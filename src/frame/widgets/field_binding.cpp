/*
 * Binds window widgets to a screen model through closures collected per field. Each builder
 * creates a Binding the binder owns and returns a reference for chained setters. An event filter
 * on text, choice and check widgets catches focus loss; when the field counts as left, it reads
 * every field into the model and runs the field's action through the runner. show() writes the
 * model back into the widgets with showing_ set, so change signals raised by show() are ignored.
 * Command and confirmation buttons wrap their action in read() before and show() after.
 */
#include "frame/widgets/field_binding.h"

#include "frame/widgets/field_rules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace velmora {

FieldBinder::Binding& FieldBinder::Binding::onLeft(std::function<void()> left) {
    left_ = std::move(left);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::leftWhen(std::function<bool(QEvent*)> counts) {
    counts_ = std::move(counts);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::enabledWhen(std::function<bool()> enabled) {
    enabled_ = std::move(enabled);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::readOnlyWhen(std::function<bool()> readOnly) {
    readOnly_ = std::move(readOnly);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::captionFrom(std::function<QString()> caption) {
    caption_ = std::move(caption);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::onChanged(std::function<void()> changed) {
    changed_ = std::move(changed);
    // Connects the widget's change signal as soon as the callback is set, not at show time.
    binder_->watchChanges(*this);
    return *this;
}

FieldBinder::Binding& FieldBinder::Binding::leftOnAnyFocusOut() {
    anyFocusOut_ = true;
    return *this;
}

FieldBinder::FieldBinder(QWidget* window, Runner run) : QObject(window), run_(std::move(run)) {}

FieldBinder::~FieldBinder() = default;

FieldBinder::Binding& FieldBinder::add(Binding::Kind kind, QWidget* widget) {
    // Held by unique_ptr so the returned reference, and the reference captured in watchChanges,
    // stay valid as the vector grows. Label and Button kinds get no filter, so they can never be
    // left.
    auto binding = std::make_unique<Binding>();
    binding->kind_ = kind;
    binding->binder_ = this;
    binding->widget_ = widget;
    if (kind == Binding::Kind::Text || kind == Binding::Kind::Choice ||
        kind == Binding::Kind::Check) {
        widget->installEventFilter(this);
    }
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

FieldBinder::Binding& FieldBinder::text(QLineEdit* edit, std::function<QString()> get,
                                        std::function<void(const QString&)> set) {
    Binding& b = add(Binding::Kind::Text, edit);
    b.text_ = std::move(get);
    b.setText_ = std::move(set);
    return b;
}

FieldBinder::Binding& FieldBinder::text(QLineEdit* edit, QString* value) {
    // The lambdas keep the raw pointer, so the string must outlive the binder's connections and
    // calls.
    return text(
        edit, [value] { return *value; }, [value](const QString& typed) { *value = typed; });
}

FieldBinder::Binding& FieldBinder::date(QLineEdit* edit, QString* value,
                                        std::function<QString()> workingYear) {
    Binding& b = text(edit, value);
    // Attached after the binder: the date is completed before the binder reads it.
    DateField::attach(edit, std::move(workingYear));
    return b;
}

FieldBinder::Binding& FieldBinder::choice(QComboBox* list, std::function<int()> get,
                                          std::function<void(int)> set) {
    Binding& b = add(Binding::Kind::Choice, list);
    b.index_ = std::move(get);
    b.setIndex_ = std::move(set);
    return b;
}

FieldBinder::Binding& FieldBinder::check(QAbstractButton* box, std::function<bool()> get,
                                         std::function<void(bool)> set) {
    Binding& b = add(Binding::Kind::Check, box);
    b.checked_ = std::move(get);
    b.setChecked_ = std::move(set);
    return b;
}

FieldBinder::Binding& FieldBinder::label(QLabel* label, std::function<QString()> text) {
    Binding& b = add(Binding::Kind::Label, label);
    b.text_ = std::move(text);
    return b;
}

FieldBinder::Binding& FieldBinder::button(QAbstractButton* button) {
    return add(Binding::Kind::Button, button);
}

// The static_casts rely on the kind matching the widget type given by the typed builders. A
// binding with no setter is shown only and is skipped here.
void FieldBinder::readOne(const Binding& b) {
    switch (b.kind_) {
    case Binding::Kind::Text:
        if (b.setText_) {
            b.setText_(static_cast<QLineEdit*>(b.widget_)->text());
        }
        break;
    case Binding::Kind::Choice:
        if (b.setIndex_) {
            b.setIndex_(static_cast<QComboBox*>(b.widget_)->currentIndex());
        }
        break;
    case Binding::Kind::Check:
        if (b.setChecked_) {
            b.setChecked_(static_cast<QAbstractButton*>(b.widget_)->isChecked());
        }
        break;
    case Binding::Kind::Label:
    case Binding::Kind::Button:
        break;
    }
}

void FieldBinder::read() const {
    for (const auto& b : bindings_) {
        readOne(*b);
    }
}

void FieldBinder::watchChanges(Binding& b) {
    // b is captured by reference; this is valid because the Binding lives in bindings_ for as long
    // as the binder, which is the connection context. Only this one field is read, not all of
    // them.
    const auto take = [this, &b] {
        if (showing_) {
            return;
        }
        readOne(b);
        if (b.changed_) {
            run_(b.changed_);
        }
    };
    switch (b.kind_) {
    case Binding::Kind::Text:
        connect(static_cast<QLineEdit*>(b.widget_), &QLineEdit::textChanged, this, take);
        break;
    case Binding::Kind::Choice:
        connect(static_cast<QComboBox*>(b.widget_), &QComboBox::currentIndexChanged, this, take);
        break;
    case Binding::Kind::Check:
        connect(static_cast<QAbstractButton*>(b.widget_), &QAbstractButton::toggled, this, take);
        break;
    case Binding::Kind::Label:
    case Binding::Kind::Button:
        break;
    }
}

void FieldBinder::show() {
    // Restores the previous value on every exit, so signals raised while filling widgets are
    // ignored and the flag never stays set.
    const QScopedValueRollback<bool> showing(showing_, true);
    for (const auto& b : bindings_) {
        switch (b->kind_) {
        case Binding::Kind::Text: {
            auto* edit = static_cast<QLineEdit*>(b->widget_);
            // Text is set only when it differs, so an unchanged field keeps its cursor. setText
            // leaves the cursor at the end, and showFromStart moves it back to 0 so a long text
            // shows its beginning.
            if (const QString text = b->text_(); edit->text() != text) {
                edit->setText(text);
                if (fromStart_) {
                    edit->setCursorPosition(0);
                }
            }
            if (b->readOnly_) {
                edit->setReadOnly(b->readOnly_());
            }
            break;
        }
        case Binding::Kind::Choice: {
            auto* list = static_cast<QComboBox*>(b->widget_);
            if (const int index = b->index_(); list->currentIndex() != index) {
                list->setCurrentIndex(index);
            }
            break;
        }
        case Binding::Kind::Check:
            if (b->checked_) {
                // Set without comparing; setChecked with an unchanged value emits no toggled
                // signal.
                static_cast<QAbstractButton*>(b->widget_)->setChecked(b->checked_());
            }
            break;
        case Binding::Kind::Label:
            static_cast<QLabel*>(b->widget_)->setText(b->text_());
            break;
        case Binding::Kind::Button:
            break;
        }
        if (b->caption_) {
            // Only buttons show the caption; every widget gets it as its accessible name without
            // "&", so "&Salva" becomes "Salva". remove() works on this local copy.
            QString caption = b->caption_();
            if (auto* button = qobject_cast<QAbstractButton*>(b->widget_)) {
                button->setText(caption);
            }
            b->widget_->setAccessibleName(caption.remove(QLatin1Char('&')));
        }
        if (b->enabled_) {
            b->widget_->setEnabled(b->enabled_());
        }
    }
}

QWidget* FieldBinder::widget(int id) const {
    // Linear search; the first binding with the id wins.
    for (const auto& b : bindings_) {
        if (b->id_ == id) {
            return b->widget_;
        }
    }
    return nullptr;
}

bool FieldBinder::focusId(int id) const {
    QWidget* target = widget(id);
    // Called even when no field has the id; the return value tells the caller whether one was
    // found.
    focusLater(target);
    return target != nullptr;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) {
        return false;
    }
    for (const auto& b : bindings_) {
        if (b->widget_ != watched) {
            continue;
        }
        // A field counts as left only when it has an action, the focus loss qualifies (any focus
        // loss, or one leftByOperator accepts), and both the binder-wide and the field's own rules
        // allow it. Every field is read first, so the action sees the whole form. Only the first
        // binding of a widget is considered.
        if (b->left_ && (b->anyFocusOut_ || leftByOperator(event)) &&
            (!counts_ || counts_(event)) && (!b->counts_ || b->counts_(event))) {
            read();
            run_(b->left_);
        }
        break;
    }
    // Never consumes the event, so the widget still loses focus normally.
    return false;
}

void FieldBinder::command(QAbstractButton* button, std::function<void()> action) {
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        read();
        // The action runs directly, not through the runner.
        action();
        show();
    });
}

void FieldBinder::confirmationOf(QDialog* dialog, QAbstractButton* button,
                                 std::function<bool()> confirm, std::function<int()> focus) {
    connect(button, &QAbstractButton::clicked, dialog,
            [this, dialog, confirm = std::move(confirm), focus = std::move(focus)] {
                read();
                if (confirm()) {
                    // On acceptance the fields are not shown again. On refusal, show() restores
                    // locks and captions while the typed values stay in the model, and the named
                    // field takes focus.
                    dialog->accept();
                    return;
                }
                show();
                focusId(focus());
            });
}

} // namespace velmora
