#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDialog;
class QEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace velmora {

// Binds a window's fields to its screen model. The window declares each field
// once (its widget, how the model's value is read and written, what leaving it
// does, when it is enabled, what caption it shows, its field id for focus
// requests); the binder writes the widgets back into the model before a
// command (read), shows the model after it (show) and forwards "field left"
// to the model.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    // Runs a model command for the window: the window's guard, then its refresh
    // and focus request.
    using Runner = std::function<void(const std::function<void()>& command)>;

    class Binding {
    public:
        // The model's id of the field, for focus requests.
        template <typename Field> Binding& id(Field field) {
            id_ = static_cast<int>(field);
            return *this;
        }
        // What leaving the field tells the model (the binder reads every field first).
        Binding& onLeft(std::function<void()> left);
        // When the field counts as left, beyond leftByOperator() and the binder's own rule.
        Binding& leftWhen(std::function<bool(QEvent*)> counts);
        Binding& enabledWhen(std::function<bool()> enabled);
        // A line edit the model locks (it cannot be typed in).
        Binding& readOnlyWhen(std::function<bool()> readOnly);
        // A button's or box's caption; its accessible name is the caption without "&".
        Binding& captionFrom(std::function<QString()> caption);
        // The model takes the value at each change (a key typed, a row chosen, a
        // box ticked), not only when the binder reads; `changed`, when given,
        // then runs through the runner (a list that follows its filters). What
        // show() puts in the field is no change.
        Binding& onChanged(std::function<void()> changed = {});
        // Left whenever the field loses the focus, also to a message or as the
        // window closes (an option remembered as soon as it is left).
        Binding& leftOnAnyFocusOut();

    private:
        friend class FieldBinder;
        enum class Kind { Text, Choice, Check, Label, Button };
        Kind kind_ = Kind::Text;
        FieldBinder* binder_ = nullptr;
        QWidget* widget_ = nullptr;
        int id_ = -1;
        std::function<QString()> text_;
        std::function<void(const QString&)> setText_;
        std::function<int()> index_;
        std::function<void(int)> setIndex_;
        std::function<bool()> checked_;
        std::function<void(bool)> setChecked_;
        std::function<void()> left_;
        std::function<bool(QEvent*)> counts_;
        std::function<bool()> enabled_;
        std::function<bool()> readOnly_;
        std::function<QString()> caption_;
        std::function<void()> changed_;
        bool anyFocusOut_ = false;
    };

    FieldBinder(QWidget* window, Runner run);
    ~FieldBinder() override;

    // A line edit showing a text of the model; setter empty: shown only.
    Binding& text(QLineEdit* edit, std::function<QString()> get,
                  std::function<void(const QString&)> set = {});
    // A text field of the model held as a plain string.
    Binding& text(QLineEdit* edit, QString* value);
    // A date field (DateField): completed when left, then as text() above.
    Binding& date(QLineEdit* edit, QString* value, std::function<QString()> workingYear);
    // A list whose current row is the model's value; setter empty: shown only.
    Binding& choice(QComboBox* list, std::function<int()> get, std::function<void(int)> set = {});
    // A check box, or a radio button of a group (each option bound to its own test).
    Binding& check(QAbstractButton* box, std::function<bool()> get,
                   std::function<void(bool)> set = {});
    Binding& label(QLabel* label, std::function<QString()> text);
    Binding& button(QAbstractButton* button);

    // Only fields that count as left by this rule too (e.g. not when the
    // operator goes to the cancel command).
    void setLeftWhen(std::function<bool(QEvent*)> counts) { counts_ = std::move(counts); }
    // A text set into a line edit shows its beginning, not its end.
    void showFromStart(bool fromStart) { fromStart_ = fromStart; }

    // Widgets into the model, before a command.
    void read() const;
    // The model into the widgets, after a command: texts, rows and ticks that
    // differ, captions, enabled and locked states.
    void show();
    // The widget of a field id; nullptr when none is bound.
    QWidget* widget(int id) const;
    template <typename Field> QWidget* widget(Field field) const {
        return widget(static_cast<int>(field));
    }
    // Gives the field of the id the focus once the events under way are done;
    // false when no field has that id.
    template <typename Field> bool focus(Field field) const {
        return focusId(static_cast<int>(field));
    }

    // A command button that works on the fields: read before, shown after.
    void command(QAbstractButton* button, std::function<void()> action);
    // A dialog's confirmation: the fields read, then `confirm`; when it holds
    // the dialog is accepted, else what was typed stays and the field that
    // `focus` names (the one to correct) takes the focus.
    template <typename Field>
    void confirmation(QDialog* dialog, QAbstractButton* button, std::function<bool()> confirm,
                      std::function<Field()> focus) {
        confirmationOf(dialog, button, std::move(confirm),
                       [focus = std::move(focus)] { return static_cast<int>(focus()); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Binding& add(Binding::Kind kind, QWidget* widget);
    bool focusId(int id) const;
    void confirmationOf(QDialog* dialog, QAbstractButton* button, std::function<bool()> confirm,
                        std::function<int()> focus);
    static void readOne(const Binding& b);
    void watchChanges(Binding& b);

    Runner run_;
    std::function<bool(QEvent*)> counts_;
    bool fromStart_ = false;
    bool showing_ = false;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

} // namespace velmora
