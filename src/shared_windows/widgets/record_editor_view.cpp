#include "shared_windows/widgets/record_editor_view.h"

#include "frame/database.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "shared_windows/record_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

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
            const int last = editor_.rowCount() - 1;
            const int target = i == 0   ? 0
                               : i == 1 ? editor_.currentIndex() - 1
                               : i == 2 ? editor_.currentIndex() + 1
                                        : last;
            editor_.moveTo(target);
            refresh();
        });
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
        grid_ = new QTableWidget(this);
        grid_->setAccessibleName(QStringLiteral("Elenco"));
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->verticalHeader()->setVisible(false);
        grid_->horizontalHeader()->setStretchLastSection(true);
        QStringList headers;
        for (const EditorColumn& c : editor_.definition().grid) {
            headers << c.caption;
        }
        grid_->setColumnCount(static_cast<int>(headers.size()));
        grid_->setHorizontalHeaderLabels(headers);
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (row >= 0 && row != editor_.currentIndex()) {
                editor_.moveTo(row);
                refresh();
            }
        });
        body->addWidget(grid_, 1);
    }
    layout->addLayout(body, 1);

    commandRow_ = new QHBoxLayout;
    buildCommands(commandRow_);
    layout->addLayout(commandRow_);

    run([this] { editor_.load(); });
    refresh();
    const bool longForm = editor_.definition().fields.size() > 14;
    resize(longForm ? 1240 : (grid_ != nullptr ? 900 : 520), longForm ? 660 : 420);
    CenterWindow(this);
}

void RecordEditorView::buildFields(QGroupBox* frame) {
    // Long forms fill two columns.
    auto* columns = new QHBoxLayout(frame);
    auto* firstColumn = new QFormLayout;
    QFormLayout* secondColumn = nullptr; // owned by the frame once added
    columns->addLayout(firstColumn, 1);
    const int perColumn = editor_.definition().fields.size() > 14
                              ? static_cast<int>(editor_.definition().fields.size() + 2) / 2
                              : 1000;
    if (perColumn < 1000) {
        secondColumn = new QFormLayout;
        columns->addLayout(secondColumn, 1);
    }
    QFormLayout* form = firstColumn;
    int placed = 1;
    code_ = new QLineEdit(frame);
    if (editor_.definition().codeMaxLength > 0) {
        code_->setMaxLength(editor_.definition().codeMaxLength);
    }
    code_->installEventFilter(this);
    auto* codeLabel = new QLabel(editor_.definition().codeCaption, frame);
    labelField(codeLabel, code_);
    form->addRow(codeLabel, code_);

    for (const EditorField& f : editor_.definition().fields) {
        if (placed++ == perColumn) {
            form = secondColumn;
        }
        const QString key = f.column.toLower();
        QWidget* widget = nullptr;
        QWidget* row = nullptr;
        switch (f.kind) {
        case FieldKind::YesNo: {
            auto* box = new QCheckBox(f.caption, frame);
            box->setAccessibleName(f.caption);
            box->setEnabled(!f.readOnly);
            const QString column = f.column;
            // A tick is a change of its own: the screen's rule sees it at once.
            connect(box, &QCheckBox::clicked, this, [this, column] {
                readWidgets();
                run([&] { editor_.fieldLeft(column); });
                showFields();
            });
            widget = box;
            form->addRow(box);
            fields_.insert(key, widget);
            continue;
        }
        case FieldKind::Choice: {
            auto* combo = new QComboBox(frame);
            combo->addItems(f.choices);
            widget = combo;
            break;
        }
        default: {
            auto* edit = new QLineEdit(frame);
            if (f.maxLength > 0) {
                edit->setMaxLength(f.maxLength);
            }
            if (f.kind == FieldKind::Integer) {
                KeyFilter::attach(edit, KeyFilter::Kind::Digits);
            } else if (f.kind == FieldKind::Decimal) {
                KeyFilter::attach(edit, KeyFilter::Kind::Decimal);
            } else if (f.kind == FieldKind::Date) {
                DateField::attach(edit, [this] { return runContext_.WorkingYear; });
            }
            edit->setReadOnly(f.readOnly);
            widget = edit;
        }
        }
        widget->installEventFilter(this);
        fields_.insert(key, widget);
        row = widget;
        const bool picks = f.lookupKind != 0 || f.kind == FieldKind::File;
        const bool described = f.showsDescription || f.kind == FieldKind::Account;
        if (picks || described) {
            auto* holder = new QWidget(frame);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(widget);
            if (picks) {
                auto* pick = commandButton(QStringLiteral("..."), holder);
                pick->setAccessibleName(QStringLiteral("Cerca ") + f.caption);
                pick->setMaximumWidth(32);
                const QString column = f.column;
                connect(pick, &QPushButton::clicked, this, [this, column] {
                    readWidgets();
                    run([&] { editor_.pickInto(column); });
                    showFields();
                });
                pickButtons_.insert(key, pick);
                line->addWidget(pick);
            }
            if (described) {
                auto* name = new QLabel(holder);
                name->setMinimumWidth(200);
                descriptions_.insert(key, name);
                line->addWidget(name, 1);
            }
            row = holder;
        }
        auto* label = new QLabel(f.caption, frame);
        labelField(label, widget);
        form->addRow(label, row);
    }
}

void RecordEditorView::buildCommands(QHBoxLayout* row) {
    add_ = commandButton(QStringLiteral("&Aggiungi"), this);
    modify_ = commandButton(QStringLiteral("&Modifica"), this);
    save_ = commandButton(QStringLiteral("&Registra"), this);
    find_ = commandButton(QStringLiteral("&Trova"), this);
    delete_ = commandButton(editor_.deleteCaption(), this);
    exit_ = commandButton(QStringLiteral("&Uscita"), this);
    for (QPushButton* b : {add_, modify_, save_, find_, delete_}) {
        row->addWidget(b);
    }
    row->addStretch();
    row->addWidget(exit_);

    connect(add_, &QPushButton::clicked, this, [this] {
        run([this] { editor_.add(); });
        refresh();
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
        run([&] { saved = editor_.save(); });
        refresh();
        if (saved) {
            add_->setFocus();
        } else {
            focusRequested();
        }
    });
    connect(find_, &QPushButton::clicked, this, [this] {
        setEnabled(false);
        run([this] { editor_.find(); });
        setEnabled(true);
        refresh();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        run([this] { editor_.deleteOrCancel(); });
        refresh();
    });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
}

QPushButton* RecordEditorView::addCommand(const QString& caption, std::function<void()> action) {
    auto* button = commandButton(caption, this);
    commandRow_->insertWidget(commandRow_->count() - 2, button);
    extraCommands_ << button;
    connect(button, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    refresh();
    return button;
}

void RecordEditorView::focusRequested() {
    const QString column = editor_.takeFocusRequest();
    if (column.isEmpty()) {
        return;
    }
    QWidget* target = column.compare(editor_.definition().codeColumn, Qt::CaseInsensitive) == 0
                          ? code_
                          : fieldWidget(column);
    if (target != nullptr && target->isEnabled()) {
        target->setFocus();
    }
}

QLineEdit* RecordEditorView::addTopField(const QString& caption,
                                         std::function<void(const QString&)> action) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    labelField(label, edit);
    row->addWidget(label);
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

void RecordEditorView::reload() {
    editor_.load();
    refresh();
}

QPushButton* RecordEditorView::command(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

void RecordEditorView::run(const std::function<void()>& action) {
    // The rows' own errors are told by number; an unreadable database still
    // goes to the shared error report, which ends the program.
    safely(runContext_, editor_.definition().title, [&] {
        try {
            action();
        } catch (const DbError& error) {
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
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            box->setChecked(text == QLatin1String("1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            const int index = combo->findText(text);
            combo->setCurrentIndex(index >= 0 ? index : 0);
        }
    }
    for (auto it = descriptions_.cbegin(); it != descriptions_.cend(); ++it) {
        QString name;
        safely(runContext_, editor_.definition().title,
               [&] { name = editor_.description(it.key()); });
        it.value()->setText(name);
    }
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
    find_->setEnabled(editor_.canFind() &&
                      (editor_.definition().lookupKind != 0 ||
                       editor_.definition().findPicker != PickerKind::CodeLookup));
    delete_->setText(editor_.deleteCaption());
    QString deleteName = editor_.deleteCaption();
    delete_->setAccessibleName(deleteName.remove(QLatin1Char('&')));
    exit_->setEnabled(editor_.canExit());
    for (QPushButton* b : extraCommands_) {
        b->setEnabled(browsing);
    }
    if (grid_ != nullptr) {
        const QSignalBlocker block(grid_);
        grid_->setEnabled(browsing);
        grid_->setRowCount(editor_.rowCount());
        for (int r = 0; r < editor_.rowCount(); ++r) {
            for (int c = 0; c < grid_->columnCount(); ++c) {
                grid_->setItem(r, c, new QTableWidgetItem(editor_.gridText(r, c)));
            }
        }
        if (editor_.currentIndex() >= 0) {
            grid_->setCurrentCell(editor_.currentIndex(), 0);
        }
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
    if (editor_.state() == RecordEditor::State::Browse) {
        // The check cancelled the change.
        refresh();
        return true;
    }
    showFields();
    return valid;
}

bool RecordEditorView::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget != code_) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            edit->setStyleSheet(QStringLiteral("background: #fff7c2;"));
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    if (event->type() == QEvent::FocusOut && !validating_) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            edit->setStyleSheet(QString());
        }
        validating_ = true;
        const bool valid = validateLeaving(watched);
        validating_ = false;
        if (!valid && widget != nullptr) {
            QTimer::singleShot(0, widget, qOverload<>(&QWidget::setFocus));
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
