#pragma once

#include "frame/widgets/field_binding.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// The row of filters above a list: the window declares its filters in the
// order they are shown, each bound to its screen model through the window's
// binder. Filters stand on lines of caption and field, their captions one
// above the other; the extraction command, when the row has one, stands at
// the right of every line and answers F5.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    // A filter's field and its binding, for what the window adds to it.
    template <typename Widget> struct Filter {
        Widget* widget;
        FieldBinder::Binding& binding;
    };
    // A code with its "..." picker and the name the code stands for.
    struct Code {
        QLineEdit* edit;
        QPushButton* pick;
        QLabel* name;
        FieldBinder::Binding& binding;
    };

    FilterRow(FieldBinder& binder, QWidget* parent);

    // A date typed as dd/mm/yyyy, completed with the working year when left.
    Filter<QLineEdit> date(const QString& caption, QString* value,
                           std::function<QString()> workingYear);
    // A list whose row is the model's value; caption empty: the list stands
    // where a caption would (name it for screen readers).
    Filter<QComboBox> choice(const QString& caption, const QStringList& items,
                             std::function<int()> get, std::function<void(int)> set = {});
    // A free text; span: the field columns it takes.
    Filter<QLineEdit> text(const QString& caption, QString* value, int maxLength, int characters,
                           int span = 1);
    // pickName names the picker for screen readers ("Cerca Cliente:").
    Code code(const QString& caption, QString* value, int maxLength, int characters,
              const QString& pickName, std::function<QString()> name, int span);
    // The filters that follow stand on the next line.
    void nextLine();
    // "&Estrai" at the right of the lines declared so far; it and F5 run `extract`.
    QPushButton* extractButton(const QString& toolTip, std::function<void()> extract);

    // The filters share out the whole width instead of standing together at
    // the left (a window whose filters are most of what it shows).
    void spreadOverWidth();

    // The caption shown beside a field (nullptr when it has none).
    QLabel* captionOf(const QWidget* field) const;

private:
    // named: the field the caption names, when `field` holds more than it.
    void place(const QString& caption, QWidget* field, int span, QWidget* named = nullptr);

    FieldBinder& binder_;
    QGridLayout* grid_;
    int line_ = 0;
    int column_ = 0;
    int columns_ = 0; // the widest line's columns
    bool spread_ = false;
};

} // namespace velmora
