/*
 * Shows a RecordEditor as a modal maintenance window: a navigator row, a framed form built from
 * the definition's fields and groups, an optional grid of rows, and the command buttons. Data
 * moves one way at a time. readWidgets copies every widget into the editor before an action, the
 * action runs through run(), and refresh or showFields copies the editor's state back into the
 * widgets and the button states. Leaving a field, ticking a box, pressing a pick key or clicking a
 * lookup button calls the editor's rule for that field, and the view then follows the focus
 * request the rule leaves. fields_ maps lower-cased column names to their widgets, and both
 * directions of copying walk it.
 */
#include "shared_windows/widgets/record_editor_view.h"

#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "shared_windows/record_editor.h"
#include "shared_windows/widgets/editor_grid_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Forms longer than this fill two columns.
constexpr int kLongForm = 14;

// Room for what a field holds: its length for texts (within reason), a fixed
// width for numbers and dates.
int fieldWidth(const EditorField& f, const QFontMetrics& metrics) {
    // Example: with an 'M' 10 pixels wide, an Integer field gets 10*6*3/4+16 = 61 pixels, and a
    // Decimal or Date field gets 10*11*3/4+16 = 98 pixels (integer division).
    int characters = 0;
    switch (f.kind) {
    case FieldKind::Integer:
        characters = 6;
        break;
    case FieldKind::Decimal:
    case FieldKind::Date:
        characters = 11;
        break;
    default:
        // A text with no maxLength counts as 30 characters; longer lengths are cut to 30 and
        // lengths from 1 to 3 are raised to 4. So maxLength 50 gives 10*30*3/4+16 = 241 pixels.
        characters = std::clamp(f.maxLength > 0 ? f.maxLength : 30, 4, 30);
    }
    return metrics.horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4 + 16;
}

} // namespace

RecordEditorView::RecordEditorView(RecordEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), runContext_(editor.run()) {
    SetWindowTitle(this, editor_.definition().title);
    auto* layout = new QVBoxLayout(this);

    auto* navigator = new QHBoxLayout;
    const QList<QPair<QString, QString>> moves{{QStringLiteral("|<"), QStringLiteral("Primo")},
                                               {QStringLiteral("<"), QStringLiteral("Precedente")},
                                               {QStringLiteral(">"), QStringLiteral("Successivo")},
                                               {QStringLiteral(">|"), QStringLiteral("Ultimo")}};
    navigatorLabel_ = new QLabel(this);
    for (int i = 0; i < moves.size(); ++i) {
        auto* button = commandButton(moves[i].first, this);
        button->setAccessibleName(moves[i].second);
        button->setToolTip(moves[i].second);
        button->setMaximumWidth(40);
        navigatorButtons_ << button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The position i picks the move: first, previous, next or last. Previous from row 0
            // asks for -1, and next from the last row asks for rowCount; moveTo receives these
            // values as they are.
            const int last = editor_.rowCount() - 1;
            const int target = i == 0   ? 0
                               : i == 1 ? editor_.currentIndex() - 1
                               : i == 2 ? editor_.currentIndex() + 1
                                        : last;
            run([&] { editor_.moveTo(target); });
            refresh();
        });
        // The label with the navigator caption sits between the '<' and '>' buttons.
        if (i == 2) {
            navigator->addWidget(navigatorLabel_);
        }
        navigator->addWidget(button);
    }
    navigator->addStretch();
    layout->addLayout(navigator);
    topRows_ = new QVBoxLayout;
    layout->addLayout(topRows_);

    auto* body = new QHBoxLayout;
    frame_ = new QGroupBox(editor_.definition().frameCaption, this);
    buildFields(frame_);
    body->addWidget(frame_, 1);
    if (!editor_.definition().grid.isEmpty()) {
        grid_ = new QTableView(this);
        // The model is a child of the grid, so it is destroyed with the grid, and its destructor
        // then unregisters it from the editor.
        gridModel_ = new EditorGridModel(editor_, grid_);
        grid_->setModel(gridModel_);
        grid_->setAccessibleName(QStringLiteral("Elenco"));
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->verticalHeader()->setVisible(false);
        grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
        // Columns as wide as what the visible rows show; the last one takes the rest.
        QHeaderView* header = grid_->horizontalHeader();
        header->setResizeContentsPrecision(0);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setStretchLastSection(true);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // Only a row other than the editor's current one moves the editor.
                    // selectCurrentRow sets the selection with signals blocked, so it does not
                    // arrive here.
                    if (current.isValid() && current.row() != editor_.currentIndex()) {
                        run([&] { editor_.moveTo(current.row()); });
                        refresh();
                    }
                });
        body->addWidget(grid_, 1);
    }
    layout->addLayout(body, 1);

    auto* commandRow = new QHBoxLayout;
    buildCommands(commandRow);
    layout->addLayout(commandRow);

    // The editor loads before the first refresh, so the fields, the buttons and the grid all start
    // from its loaded state.
    run([this] { editor_.load(); });
    refresh();
    // The fields of the frame decide; a block of cells takes the room it needs.
    const auto& fields = editor_.definition().fields;
    // Example: 15 ungrouped fields exceed kLongForm (14), so the window opens at 1240x700. With 14
    // or fewer fields it opens at 900x420 when there is a grid and at 520x420 without one.
    const bool longForm = std::count_if(fields.cbegin(), fields.cend(), [](const EditorField& f) {
                              return f.group.isEmpty();
                          }) > kLongForm;
    resize(longForm ? 1240 : (grid_ != nullptr ? 900 : 520), longForm ? 700 : 420);
    CenterWindow(this);
}

QWidget* RecordEditorView::buildField(const EditorField& f, QWidget* owner) {
    // fields_ and descriptions_ are keyed by the lower-cased column name, and readWidgets and
    // showFields pass that key to the editor.
    const QString key = f.column.toLower();
    QWidget* widget = nullptr;
    switch (f.kind) {
    case FieldKind::YesNo: {
        auto* box = new QCheckBox(f.caption, owner);
        box->setAccessibleName(f.caption);
        // A box is enabled only when the field is written and not read-only. It returns before the
        // event filter is installed, so leaving it runs no check; its click runs the field's rule
        // instead.
        box->setEnabled(!f.readOnly && f.written());
        const QString column = f.column;
        // A tick is a change of its own: the screen's rule sees it at once.
        connect(box, &QCheckBox::clicked, this, [this, column] {
            readWidgets();
            run([&] { editor_.fieldLeft(column); });
            showFields();
        });
        fields_.insert(key, box);
        return box;
    }
    case FieldKind::Choice: {
        auto* combo = new QComboBox(owner);
        combo->addItems(f.choices);
        combo->setEnabled(!f.readOnly && f.written());
        widget = combo;
        break;
    }
    default: {
        auto* edit = new QLineEdit(owner);
        if (f.maxLength > 0) {
            edit->setMaxLength(f.maxLength);
        }
        if (f.kind == FieldKind::Integer) {
            KeyFilter::attach(edit, KeyFilter::Kind::Digits);
        } else if (f.kind == FieldKind::Decimal) {
            KeyFilter::attach(edit, KeyFilter::Kind::Decimal);
        } else if (f.kind == FieldKind::Date) {
            // The lambda reads WorkingYear from the run context each time it is called, not once
            // when the field is built.
            DateField::attach(edit, [this] { return runContext_.WorkingYear; });
        }
        if (f.kind == FieldKind::Integer || f.kind == FieldKind::Decimal) {
            edit->setAlignment(Qt::AlignRight);
        }
        // A field that cannot be edited is made read-only rather than disabled.
        edit->setReadOnly(f.readOnly || !f.written());
        edit->setMinimumWidth(fieldWidth(f, edit->fontMetrics()));
        widget = edit;
    }
    }
    // The filter handles pick keys, the highlight on entering a field, and the check run on
    // leaving it (see eventFilter).
    widget->installEventFilter(this);
    fields_.insert(key, widget);
    const bool picks = f.lookupKind != LookupKind::None || f.picker != PickerKind::CodeLookup ||
                       f.kind == FieldKind::File;
    const bool described = f.showsDescription || f.kind == FieldKind::Account;
    if (!picks && !described) {
        return widget;
    }
    // A field with a lookup button or a description is wrapped in a holder. The form receives the
    // holder, while fields_ keeps the inner widget, so reading, showing and focusing still reach
    // the input itself.
    auto* holder = new QWidget(owner);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(widget);
    if (picks) {
        auto* pick = lookupButton(QStringLiteral("Cerca ") + f.caption, holder);
        pick->setMaximumWidth(32);
        const QString column = f.column;
        // The widgets are read first, so the pick starts from what is typed, and the fields are
        // shown again after the pick fills them.
        connect(pick, &QPushButton::clicked, this, [this, column] {
            readWidgets();
            run([&] { editor_.pickInto(column); });
            showFields();
        });
        line->addWidget(pick);
    }
    if (described) {
        auto* name = new QLabel(holder);
        name->setMinimumWidth(120);
        // The label is filled in showFields through editor_.description.
        descriptions_.insert(key, name);
        line->addWidget(name, 1);
    }
    return holder;
}

void RecordEditorView::buildFields(QGroupBox* frame) {
    const EditorDefinition& definition = editor_.definition();
    auto* outer = new QVBoxLayout(frame);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* firstColumn = new QFormLayout;
    columns->addLayout(firstColumn, 1);
    // In a short form, both names refer to the same layout, so every row lands in the first
    // column.
    QFormLayout* secondColumn = firstColumn;
    QList<const EditorField*> mainFields;
    for (const EditorField& f : definition.fields) {
        if (f.group.isEmpty()) {
            mainFields << &f;
        }
    }
    // Example: 20 main fields give a perColumn of 11. The code row is counted as place 1, so the
    // first column takes the code and 10 fields, and the second takes the other 10. With 14 or
    // fewer fields, perColumn is one more than the count, so everything stays in the first column.
    const int perColumn = mainFields.size() > kLongForm
                              ? static_cast<int>(mainFields.size() + 2) / 2
                              : static_cast<int>(mainFields.size()) + 1;
    if (mainFields.size() > kLongForm) {
        secondColumn = new QFormLayout;
        columns->addLayout(secondColumn, 1);
    }
    // The code field is not in fields_; readWidgets and showFields handle it separately through
    // setCode and code().
    code_ = new QLineEdit(frame);
    if (definition.codeMaxLength > 0) {
        code_->setMaxLength(definition.codeMaxLength);
    }
    code_->installEventFilter(this);
    // A code the database gives is shown, never typed.
    code_->setReadOnly(definition.source.codeIsCounter);
    if (definition.pickCode) {
        auto* holder = new QWidget(frame);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(code_);
        auto* pick = lookupButton(QStringLiteral("Cerca ") + definition.codeCaption, holder);
        pick->setMaximumWidth(32);
        // After a code is picked, focusRequested follows the editor's request for where the
        // operator goes next.
        connect(pick, &QPushButton::clicked, this, [this] {
            readWidgets();
            run([&] { editor_.pickCode(); });
            showFields();
            focusRequested();
        });
        line->addWidget(pick);
        line->addStretch();
        firstColumn->addRow(captionFor(definition.codeCaption, code_, frame), holder);
    } else {
        firstColumn->addRow(captionFor(definition.codeCaption, code_, frame), code_);
    }

    int placed = 1;
    for (const EditorField* f : mainFields) {
        QFormLayout* form = placed++ < perColumn ? firstColumn : secondColumn;
        QWidget* row = buildField(*f, frame);
        // A check box carries its own caption, so its row has no label.
        if (f->kind == FieldKind::YesNo) {
            form->addRow(row);
        } else {
            form->addRow(captionFor(f->caption, fields_.value(f->column.toLower()), frame), row);
        }
    }

    // The screen's boxes of fields, side by side under the form, each in a
    // column of its own unless it goes under the one before.
    auto* boxes = new QHBoxLayout;
    outer->addLayout(boxes); // owned by the frame, empty when there are no groups
    QVBoxLayout* column = nullptr;
    // Example: groups A, then B marked underPrevious, then C give two columns: A with B under it,
    // then C.
    for (const EditorGroup& group : definition.groups) {
        if (column == nullptr || !group.underPrevious) {
            column = new QVBoxLayout;
            boxes->addLayout(column);
        }
        auto* box = new QGroupBox(group.caption, frame);
        QList<const EditorField*> members;
        for (const EditorField& f : definition.fields) {
            if (f.group == group.name) {
                members << &f;
            }
        }
        if (!group.columnCaptions.isEmpty()) {
            // A block of cells: a caption over each column and before each row.
            auto* cells = new QGridLayout(box);
            // width is the number of column captions, and the members fill the cells row by row in
            // definition order.
            const int width = static_cast<int>(group.columnCaptions.size());
            for (int c = 0; c < width; ++c) {
                auto* heading = new QLabel(group.columnCaptions[c], box);
                heading->setAlignment(Qt::AlignCenter);
                cells->addWidget(heading, 0, c + 1);
            }
            for (int i = 0; i < members.size(); ++i) {
                // Example: with 3 columns, member 4 has r = 1, so it goes to grid row 2 (row 0
                // holds the headings) and column 4%3+1 = 2 (column 0 holds the row captions).
                // QList::value gives an empty caption when there are fewer row captions than rows.
                const int r = i / width;
                if (i % width == 0) {
                    cells->addWidget(new QLabel(group.rowCaptions.value(r), box), r + 1, 0);
                }
                QWidget* cell = buildField(*members[i], box);
                cell->setAccessibleName(members[i]->caption);
                // The minimum width from fieldWidth is dropped. Cells are capped at 70 pixels when
                // there are more than five columns, and at 110 otherwise.
                cell->setMinimumWidth(0);
                cell->setMaximumWidth(width > 5 ? 70 : 110);
                if (width <= 5 && members[i]->kind == FieldKind::Decimal) {
                    // Room for an amount in thousands with its decimals.
                    cell->setMinimumWidth(
                        cell->fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")) + 16);
                }
                cells->addWidget(cell, r + 1, i % width + 1);
            }
        } else {
            auto* form = new QFormLayout(box);
            for (const EditorField* f : members) {
                QWidget* row = buildField(*f, box);
                if (f->kind == FieldKind::YesNo) {
                    form->addRow(row);
                } else {
                    form->addRow(captionFor(f->caption, fields_.value(f->column.toLower()), box),
                                 row);
                }
            }
        }
        column->addWidget(box);
    }
    outer->addStretch();
}

void RecordEditorView::buildCommands(QHBoxLayout* row) {
    add_ = commandButton(QStringLiteral("&Aggiungi"), this);
    modify_ = commandButton(QStringLiteral("&Modifica"), this);
    save_ = commandButton(QStringLiteral("&Registra"), this);
    find_ = commandButton(QStringLiteral("&Trova"), this);
    // The delete caption comes from the editor, and refresh sets it again each time, so it follows
    // the editor's state.
    delete_ = commandButton(editor_.deleteCaption(), this);
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    for (QPushButton* b : {add_, modify_, save_, find_, delete_}) {
        row->addWidget(b);
    }
    row->addStretch();
    const QList<EditorCommand>& commands = editor_.definition().commands;
    for (int i = 0; i < commands.size(); ++i) {
        auto* button = commandButton(commands[i].caption, this);
        row->addWidget(button);
        // The index into the definition's commands is stored, so refresh can ask again on each
        // pass whether the command is available.
        screenCommands_.append({button, i});
        connect(button, &QPushButton::clicked, this, [this, i] {
            run([&] { editor_.definition().commands[i].run(editor_); });
            refresh();
        });
    }
    row->addWidget(exit_);

    connect(add_, &QPushButton::clicked, this, [this] {
        run([this] { editor_.add(); });
        refresh();
        // Adding focuses the code field first; focusRequested then moves the focus on if the
        // editor asks for that.
        code_->setFocus();
        focusRequested();
    });
    connect(modify_, &QPushButton::clicked, this, [this] {
        run([this] { editor_.modify(); });
        refresh();
        if (!editor_.definition().fields.isEmpty()) {
            fieldWidget(editor_.definition().fields.first().column)->setFocus();
        }
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        readWidgets();
        bool saved = false;
        // After a successful save the focus goes to Aggiungi; a refused save leaves the focus
        // wherever the editor asks.
        run([&] { saved = editor_.save(); });
        refresh();
        if (saved) {
            add_->setFocus();
        } else {
            focusRequested();
        }
    });
    connect(find_, &QPushButton::clicked, this, [this] {
        // The window is disabled while find runs, so its controls cannot be used until find
        // returns.
        setEnabled(false);
        run([this] { editor_.find(); });
        setEnabled(true);
        refresh();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        run([this] { editor_.deleteOrCancel(); });
        refresh();
    });
    // Exit accepts directly, without the canExit test that reject applies; refresh enables this
    // button only when canExit holds.
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
}

void RecordEditorView::focusRequested() {
    // takeFocusRequest consumes the request, and an empty column means there is none. The code
    // column is compared without regard to case.
    const QString column = editor_.takeFocusRequest();
    if (column.isEmpty()) {
        return;
    }
    QWidget* target =
        column.compare(editor_.definition().source.codeColumn, Qt::CaseInsensitive) == 0
            ? code_
            : fieldWidget(column);
    // A disabled target, such as a field in a disabled frame, does not take the focus.
    if (target != nullptr && target->isEnabled()) {
        target->setFocus();
    }
}

// Adds a captioned text row above the form. When editing finishes, action runs with the text,
// unless the text is blank or the navigator is disabled; the view is refreshed after the action
// runs.
QLineEdit* RecordEditorView::addTopField(const QString& caption,
                                         std::function<void(const QString&)> action) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    row->addWidget(captionFor(caption, edit, this));
    row->addWidget(edit, 1);
    topRows_->addLayout(row);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, action] {
        if (edit->text().trimmed().isEmpty() || !editor_.navigatorEnabled()) {
            return;
        }
        run([&] { action(edit->text()); });
        refresh();
    });
    return edit;
}

// Matches the full button text, including any '&' mnemonic, and returns the first child that
// matches, or nullptr when no child matches.
QPushButton* RecordEditorView::command(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

void RecordEditorView::run(const std::function<void()>& action) {
    // The rows' own errors are told by number; an unreadable database and
    // every other failure go to the shared error report.
    safely(runContext_, editor_.definition().title, [&] {
        try {
            action();
        } catch (const DbError& error) {
            // kUnrecognizedDatabase is rethrown out to safely. Any other DbError is logged and
            // shown to the operator only by its number, and the rest of the action is skipped.
            if (error.number() == DbError::kUnrecognizedDatabase) {
                throw;
            }
            qWarning("%s: %s", qPrintable(editor_.definition().title),
                     qPrintable(error.description()));
            runContext_.dialogs->tell(QStringLiteral("Si è verificato un errore numero ") +
                                          QString::number(error.number()),
                                      QString(), MessageIcon::Information);
        }
    });
}

void RecordEditorView::readWidgets() {
    // Every widget is copied, not only the one that changed, so the editor sees the whole form
    // before any rule runs.
    editor_.setCode(code_->text());
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            editor_.setValue(it.key(), edit->text());
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            editor_.setChecked(it.key(), box->isChecked());
        } else if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            editor_.setValue(it.key(), combo->currentText());
        }
    }
}

void RecordEditorView::showFields() {
    code_->setText(editor_.code());
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QString text = editor_.value(it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            edit->setText(text);
            // The cursor goes back to the start, so the beginning of a long text is what shows.
            edit->setCursorPosition(0);
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            // Only the editor value "1" ticks the box; any other text leaves it unticked.
            box->setChecked(text == QLatin1String("1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            showChoice(combo, *editor_.field(it.key()), text);
        }
    }
    for (auto it = descriptions_.cbegin(); it != descriptions_.cend(); ++it) {
        QString name;
        // Each description lookup goes through its own run call.
        run([&] { name = editor_.description(it.key()); });
        it.value()->setText(name);
    }
}

void RecordEditorView::showChoice(QComboBox* combo, const EditorField& f, const QString& text) {
    // The list's own entries, and a stored value the list does not hold (so
    // that saving keeps it rather than blanking it).
    if (combo->count() != f.choices.size()) {
        combo->clear();
        combo->addItems(f.choices);
    }
    int index = combo->findText(text);
    if (index < 0 && !text.isEmpty()) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    // An empty text that the list does not hold selects the first entry.
    combo->setCurrentIndex(std::max(index, 0));
}

void RecordEditorView::selectCurrentRow() {
    if (grid_ == nullptr) {
        return;
    }
    // Signals are blocked so that moving the selection here does not fire currentRowChanged and
    // move the editor again.
    const QSignalBlocker block(grid_->selectionModel());
    const int row = editor_.currentIndex();
    // A negative index, meaning there is no current row, clears the selection.
    if (row < 0) {
        grid_->selectionModel()->clear();
        return;
    }
    const QModelIndex index = gridModel_->index(row, 0);
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

void RecordEditorView::refresh() {
    showFields();
    const bool browsing = editor_.navigatorEnabled();
    frame_->setEnabled(editor_.fieldsEnabled());
    for (QPushButton* b : navigatorButtons_) {
        b->setEnabled(browsing);
    }
    navigatorLabel_->setText(editor_.navigatorCaption());
    add_->setEnabled(editor_.canAdd());
    modify_->setEnabled(editor_.canModify());
    save_->setEnabled(editor_.canSave());
    find_->setEnabled(editor_.canFind() && editor_.hasFind());
    delete_->setText(editor_.deleteCaption());
    QString deleteName = editor_.deleteCaption();
    // The accessible name is a copy with the '&' removed; for example "&Annulla" would read
    // "Annulla".
    delete_->setAccessibleName(deleteName.remove(QLatin1Char('&')));
    exit_->setEnabled(editor_.canExit());
    for (const auto& [button, index] : screenCommands_) {
        bool available = false;
        // Each screen command's availability is asked through run, so a DbError from the check
        // leaves that button disabled.
        run([&] { available = editor_.commandAvailable(editor_.definition().commands[index]); });
        button->setEnabled(available);
    }
    if (grid_ != nullptr) {
        grid_->setEnabled(browsing);
        selectCurrentRow();
    }
}

bool RecordEditorView::validateLeaving(QObject* watched) {
    // Cancelling or leaving the window must not be held up by the checks.
    QWidget* next = QApplication::focusWidget();
    if (next == delete_ || next == exit_ || editor_.state() == RecordEditor::State::Browse) {
        return true;
    }
    readWidgets();
    bool valid = true;
    run([&] {
        // The code field has its own rule, separate from the field rules. A widget that is neither
        // code_ nor in fields_ leaves valid true.
        if (watched == code_) {
            valid = editor_.codeLeft();
            return;
        }
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
            if (it.value() == watched) {
                valid = editor_.fieldLeft(it.key());
            }
        }
    });
    // When the rule cancelled the edit and returned to browsing, the whole view is refreshed and
    // leaving is allowed.
    if (editor_.state() == RecordEditor::State::Browse) {
        // The check cancelled the change.
        refresh();
        return true;
    }
    showFields();
    // When this returns false, eventFilter puts the focus back on the widget being left.
    return valid;
}

bool RecordEditorView::event(QEvent* event) {
    // Back in front: the row shown may have been changed by another window.
    if (event->type() == QEvent::WindowActivate && editor_.state() == RecordEditor::State::Browse) {
        run([this] { editor_.activated(); });
        refresh();
    }
    return QDialog::event(event);
}

bool RecordEditorView::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key listed in the field's pickKeys is consumed and handed to the editor, with the form
    // read first. The code field never takes pick keys.
    if (event->type() == QEvent::KeyPress && widget != nullptr && widget != code_) {
        const QString column = fields_.key(widget);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!column.isEmpty() && editor_.field(column) != nullptr &&
            editor_.field(column)->pickKeys.contains(key)) {
            readWidgets();
            run([&] { editor_.keyPressed(column, key); });
            showFields();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && widget != code_) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // Entered text fields are highlighted and their whole text selected. selectAll is
            // queued so that it runs after this focus event has been handled.
            edit->setStyleSheet(QStringLiteral("background: #fff7c2;"));
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    // validating_ stops re-entry: a focus change made while the check runs would otherwise send
    // another FocusOut through this same code.
    if (event->type() == QEvent::FocusOut && !validating_) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            edit->setStyleSheet(QString());
        }
        validating_ = true;
        const bool valid = validateLeaving(watched);
        validating_ = false;
        if (!valid) {
            editor_.takeFocusRequest(); // the refused field keeps the focus
            if (widget != nullptr) {
                // The focus is given back by a queued call, after Qt has finished moving it to the
                // next widget.
                QTimer::singleShot(0, widget, qOverload<>(&QWidget::setFocus));
            }
        } else {
            // A check may send the focus elsewhere without refusing.
            const QString column = editor_.takeFocusRequest();
            if (!column.isEmpty()) {
                QWidget* target =
                    column.compare(editor_.definition().source.codeColumn, Qt::CaseInsensitive) == 0
                        ? code_
                        : fieldWidget(column);
                // There is no redirect when the request names the widget being left.
                if (target != nullptr && target != widget) {
                    QTimer::singleShot(0, target, qOverload<>(&QWidget::setFocus));
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordEditorView::reject() {
    // Esc closes only while browsing, as "&Uscita" does.
    if (editor_.canExit()) {
        QDialog::reject();
    }
}

} // namespace velmora
