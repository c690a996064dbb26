/*
 * Lays a window's filters out on a grid, left to right in the order they are declared. Each filter
 * takes a caption column plus its span of field columns, and nextLine starts the next grid row.
 * Every field is registered with the shared FieldBinder, which ties it to its model value. line_,
 * column_ and columns_ track where the next filter goes and how wide the widest line is.
 * extractButton reads them, so it must be called after the filters it should stand beside.
 */
#include "frame/widgets/filter_row.h"

#include "frame/widgets/field_rules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace velmora {

namespace {

// Characters of a date as typed: dd/mm/yyyy.
constexpr int kDateCharacters = 10;
// Room for the name beside a code.
constexpr int kNameCharacters = 24;

} // namespace

// binder_ is a reference: the binder must outlive the row.
FilterRow::FilterRow(FieldBinder& binder, QWidget* parent)
    : QWidget(parent), binder_(binder), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
}

// With a caption, the label takes column_ and the field takes the span after it. On an empty line,
// a captioned filter with span 2 takes column 0 for the label and columns 1–2 for the field,
// leaving column_ at 3.
void FilterRow::place(const QString& caption, QWidget* field, int span, QWidget* named) {
    if (!caption.isEmpty()) {
        grid_->addWidget(captionFor(caption, named != nullptr ? named : field, this), line_,
                         column_);
        grid_->addWidget(field, line_, column_ + 1, 1, span);
        column_ += 1 + span;
    } else {
        grid_->addWidget(field, line_, column_, 1, span);
        column_ += span;
    }
    // The stretch moves to the first column after the widest line, so spare width lands past the
    // filters. When columns_ grows from 3 to 5, column 3 loses its stretch and column 5 gets it,
    // unless spreadOverWidth was called.
    if (column_ > columns_) {
        // What the filters leave of the width goes after the widest line.
        grid_->setColumnStretch(columns_, 0);
        columns_ = column_;
        grid_->setColumnStretch(columns_, spread_ ? 0 : 1);
    }
}

void FilterRow::spreadOverWidth() {
    spread_ = true;
    // Later widening lines also set a stretch of 0, so no column stays empty and the width is
    // shared among the filters' columns.
    grid_->setColumnStretch(columns_, 0);
}

void FilterRow::nextLine() {
    ++line_;
    column_ = 0;
}

FilterRow::Filter<QLineEdit> FilterRow::date(const QString& caption, QString* value,
                                             std::function<QString()> workingYear) {
    QLineEdit* edit = lineEdit(this, kDateCharacters, kDateCharacters);
    FieldBinder::Binding& binding = binder_.date(edit, value, std::move(workingYear));
    place(caption, edit, 1);
    // The binding belongs to the binder; it is returned by reference for the window to configure
    // further.
    return {edit, binding};
}

FilterRow::Filter<QComboBox> FilterRow::choice(const QString& caption, const QStringList& items,
                                               std::function<int()> get,
                                               std::function<void(int)> set) {
    auto* list = new QComboBox(this);
    list->addItems(items);
    FieldBinder::Binding& binding = binder_.choice(list, std::move(get), std::move(set));
    place(caption, list, 1);
    return {list, binding};
}

FilterRow::Filter<QLineEdit> FilterRow::text(const QString& caption, QString* value, int maxLength,
                                             int characters, int span) {
    QLineEdit* edit = lineEdit(this, maxLength, characters);
    FieldBinder::Binding& binding = binder_.text(edit, value);
    place(caption, edit, span);
    return {edit, binding};
}

FilterRow::Code FilterRow::code(const QString& caption, QString* value, int maxLength,
                                int characters, const QString& pickName,
                                std::function<QString()> name, int span) {
    QLineEdit* edit = lineEdit(this, maxLength, characters);
    FieldBinder::Binding& binding = binder_.text(edit, value);
    QPushButton* pick = lookupButton(pickName, this);
    pick->setFixedWidth(widthFor(pick, 2));
    auto* shown = new QLabel(this);
    shown->setMinimumWidth(widthFor(shown, kNameCharacters));
    // The name label's text comes from the binder through `name`.
    binder_.label(shown, std::move(name));
    // The code, its picker and its name as one field of the line.
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(pick);
    row->addWidget(shown, 1);
    // The caption's buddy and accessible name go to the code edit, not to the container holding
    // the edit, picker and name.
    place(caption, box, span, edit);
    return {edit, pick, shown, binding};
}

QPushButton* FilterRow::extractButton(const QString& toolTip, std::function<void()> extract) {
    QPushButton* button = commandButton(QStringLiteral("&Estrai"), this);
    button->setToolTip(toolTip);
    // Spans the grid rows from 0 to line_, one column past the stretch column; lines added later
    // do not extend it.
    grid_->addWidget(button, 0, columns_ + 1, line_ + 1, 1);
    connect(button, &QPushButton::clicked, this, std::move(extract));
    // The window's key, wherever its focus is.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F5), parentWidget());
    // The shortcut belongs to the window holding the row, and this context makes F5 work wherever
    // the focus is among that window's widgets.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

QLabel* FilterRow::captionOf(const QWidget* field) const {
    // Finds the label through the buddy that captionFor set in place; for a code filter, pass its
    // edit, not the container.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == field) {
            return label;
        }
    }
    return nullptr;
}

} // namespace velmora
