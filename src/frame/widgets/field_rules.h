#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

class QAbstractButton;

namespace velmora {

// Enter moves to the next entry field and the up arrow to the previous one,
// in every window of the program. Installed once on the application.
class FieldNavigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void install();
    // Enter in this field presses the button instead of going to the next
    // field (the last field of a line, whose next button would cancel it).
    static void setEnterTarget(QWidget* field, QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The key filters of numeric fields: digits only, or a decimal number with
// the Italian comma ("." typed becomes ",").
class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum class Kind { Digits, Decimal };
    static KeyFilter* attach(QLineEdit* edit, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter(QLineEdit* edit, Kind kind);
    Kind kind_;
};

// The date field: only digits are typed, shown as "dd/mm/yyyy" while they are
// typed ("1312" reads "13/12"); leaving it completes the date ("0101" →
// "01/01/<working year>"); F6 puts today. A command key (a function key, or a
// button's Alt mnemonic) pressed in the field completes it first, so that the
// command reads the date as if the field had been left.
class DateField : public QObject {
    Q_OBJECT
public:
    // workingYear is read at every completion; left() receives the completed text.
    static DateField* attach(QLineEdit* edit, std::function<QString()> workingYear,
                             std::function<void(const QString&)> left = {});

    // Digits as a date being typed: "1312" → "13/12", "131220" → "13/12/20".
    static QString shownWhileTyped(const QString& digits);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateField(QLineEdit* edit, std::function<QString()> workingYear,
              std::function<void(const QString&)> left);
    void complete();
    void typed();
    QLineEdit* edit_;
    std::function<QString()> workingYear_;
    std::function<void(const QString&)> left_;
};

// Centres a window on its screen.
void CenterWindow(QWidget* window);
void SetWindowTitle(QWidget* window, const QString& text);
// A command button: its caption without the "&" is its accessible name, and
// it is never the window's default (Enter moves between fields).
QPushButton* commandButton(const QString& caption, QWidget* parent);
// The "..." button beside a field that opens a picker; Enter passes over it
// from field to field. accessibleName: what it picks ("Cerca Categoria:").
QPushButton* lookupButton(const QString& accessibleName, QWidget* parent);
// A field whose Enter is the window's own (it confirms rather than moving on):
// the window handles its keys.
void enterConfirms(QWidget* field);
// Gives an entry field the caption of its label, for screen readers.
void labelField(QLabel* label, QWidget* field);
// A new label for a field, bound to it as above.
QLabel* captionFor(const QString& caption, QWidget* field, QWidget* parent);

// A row of widgets without margins of its own, for a form's line.
QHBoxLayout* plainRow();
// A label that shows a value (not a caption), named for screen readers.
QLabel* valueLabel(QWidget* parent, const QString& accessibleName, bool bold = false);

// Room for `characters` typed characters in the widget's font.
int widthFor(const QWidget* widget, int characters);
// An entry field of at most maxLength characters (0: no limit), as wide as
// `characters` of them (0: as the layout makes it).
QLineEdit* lineEdit(QWidget* parent, int maxLength, int characters);
// Leaving a field counts when the operator moves on, not when a message box
// or another window takes the focus for a moment.
bool leftByOperator(QEvent* event);
// A read-only list: whole rows chosen one at a time, rows as high as their
// text, no row numbers; `accessibleName` names it for screen readers.
void setUpListGrid(QTableView* grid, const QString& accessibleName);
// Each column as wide as its characters in `widths` (of the grid's digits)
// and never narrower than its bold caption; the width of them all.
int sizeListColumns(QTableView* grid, const QStringList& captions, const int* widths);
// Gives the focus once the events under way are done (a message box closing
// would take it back otherwise); nothing for a missing or disabled widget.
void focusLater(QWidget* widget);

} // namespace velmora
