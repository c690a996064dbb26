#pragma once

#include "frame/decimal.h"
#include "frame/dialogs.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace velmora {

struct RunContext;
class RecordEditor;

enum class FieldKind {
    Text,    // upper-cased on leaving
    Integer, // digits only; empty is 0
    Decimal, // a decimal number with the Italian comma; empty is 0
    YesNo,   // a check box
    Choice,  // a list of entries; the first storeLength characters are stored
    Account, // an 8-character account code, shown with its company name
    Date,    // "dd/mm/yyyy", completed on leaving; empty is Null
    File,    // a file name chosen with a file chooser (the name only)
};

// One data field of a maintenance screen, bound to one column.
struct EditorField {
    EditorField() = default;
    EditorField(QString columnName, QString label, FieldKind fieldKind = FieldKind::Text)
        : column(std::move(columnName)), caption(std::move(label)), kind(fieldKind) {}

    QString column;
    QString caption;
    FieldKind kind = FieldKind::Text;
    int maxLength = 0; // 0: no limit
    bool ranged = false;
    Decimal minimum;
    Decimal maximum;
    QStringList choices; // Choice: the entries, the first one usually empty
    int storeLength = 0; // Choice: characters of the entry stored (0: all)
    int lookupKind = 0;  // a "..." command that picks the value from a code table
    bool upperCase = true;
    bool readOnly = false;         // shown but never changed by the operator
    bool showsDescription = false; // a caption beside the field describes its code
    QString trueText;              // YesNo on a text column: the text stored when ticked
    QString fileDir;               // File: the folder the chooser opens on
    QString fileFilter;            // File: the chooser's filter
};

// A column of the screen's grid.
struct EditorColumn {
    QString column;
    QString caption;
};

// What a screen adds to the pattern. Every hook tells the operator itself why
// it refuses.
struct EditorRules {
    // After "&Aggiungi" prepared the empty row: a screen's defaults.
    std::function<void(RecordEditor&)> added;
    // Leaving the code field, once it is given and upper-cased; replaces the
    // pattern's own duplicate check. false keeps the focus there.
    std::function<bool(RecordEditor&)> codeLeft;
    // Leaving a data field; false keeps the focus there.
    std::function<bool(RecordEditor&, const QString& column)> fieldLeft;
    // The checks of "&Registra", in the screen's own order; replaces the
    // pattern's pass over the code and the fields.
    std::function<bool(RecordEditor&)> saveChecks;
    // Just before writing; false refuses the save.
    std::function<bool(RecordEditor&)> beforeSave;
    // Columns written with the row besides its fields.
    std::function<void(RecordEditor&, QVariantMap& row)> completeRow;
    // After the row was written and read back.
    std::function<void(RecordEditor&, const QString& code, bool added)> afterSave;
    // The description shown beside a field's code (showsDescription).
    std::function<QString(RecordEditor&, const QString& column)> describe;
    // true refuses the deletion of the current row.
    std::function<bool(RecordEditor&)> refuseDelete;
    // After the current row was deleted (its dependent rows go with it).
    std::function<void(RecordEditor&, const QString& code)> deleted;
};

// Everything that makes one maintenance screen.
struct EditorDefinition {
    QString title;
    QString table;
    QString codeColumn = QStringLiteral("codice");
    QString codeCaption = QStringLiteral("Codice :");
    int codeMaxLength = 0;
    QList<EditorField> fields;
    QString frameCaption; // the caption of the frame that holds the fields
    QString listSql;      // the rows shown, in their order
    QVariantList listParams;
    QVariantMap fixedValues; // written with every row; part of its identity (group, hall)
    QList<EditorColumn> grid;
    int lookupKind = 0; // "&Trova" through the code lookup of this kind
    PickerKind findPicker = PickerKind::CodeLookup;
    QString lookupArgument;
    QString deleteCaption = QStringLiteral("&Elimina");
    QString duplicateMessage = QStringLiteral("Codice indicato già esistente");
    QString duplicateTitle;
    bool changeLog = false; // record "I"/"U" changes for the suite
    EditorRules rules;
};

// The maintenance screen pattern: one table, one row at a time, and the
// commands to add, modify, save, find, delete or cancel.
class RecordEditor {
public:
    enum class State { Browse, Adding, Editing };

    RecordEditor(RunContext& run, EditorDefinition definition);

    const EditorDefinition& definition() const { return definition_; }
    RunContext& run() { return run_; }

    // Reads the rows and shows the first one.
    void load();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int currentIndex() const { return current_; }
    void moveTo(int index);
    QString navigatorCaption() const;
    QString gridText(int row, int gridColumn) const;
    const QSqlRecord* currentRecord() const;
    // A column of one listed row.
    QVariant rowValue(int row, const QString& column) const;

    State state() const { return state_; }
    bool canAdd() const { return state_ == State::Browse; }
    bool canModify() const { return state_ == State::Browse && current_ >= 0; }
    bool canSave() const { return state_ != State::Browse; }
    bool canFind() const { return state_ == State::Browse; }
    bool canDelete() const { return true; }
    bool canExit() const { return state_ == State::Browse; }
    bool navigatorEnabled() const { return state_ == State::Browse; }
    bool fieldsEnabled() const { return state_ != State::Browse; }
    QString deleteCaption() const;

    // The values on screen, as text (YesNo: "1" or "0").
    QString code() const { return code_; }
    void setCode(const QString& text) { code_ = text; }
    QString value(const QString& column) const { return values_.value(column.toLower()); }
    void setValue(const QString& column, const QString& text);
    bool checked(const QString& column) const;
    void setChecked(const QString& column, bool on);
    const EditorField* field(const QString& column) const;
    // The company name of an account field's code ("" when none).
    QString accountName(const QString& column) const;
    // The caption beside a field: an account's company name or the screen's description.
    QString description(const QString& column);
    // The value the column had when the row was shown (Null while adding).
    QVariant storedValue(const QString& column) const;

    // The field a failed check wants the focus on ("" for none; the code
    // field is the code column). Reading it clears it.
    QString takeFocusRequest();
    void requestFocus(const QString& column) { focusRequest_ = column; }
    // The pattern's duplicate-code check, for screens that extend it.
    bool codeTaken(const QString& code) const;
    // Drops the row being added or edited and shows the current row again.
    void cancelChange();

    void add();
    void modify();
    // Leaving the code field; false keeps the focus there.
    bool codeLeft();
    // Leaving a data field; false keeps the focus there.
    bool fieldLeft(const QString& column);
    // "&Registra"; false leaves the row being edited.
    bool save();
    // The delete command: cancels a change while adding or editing.
    void deleteOrCancel();
    // "&Trova": picks a code from the screen's lookup and goes to its row.
    void find();
    // The "..." command of a field.
    void pickInto(const QString& column);

private:
    void showCurrent();
    QVariantMap identity(const QString& code) const;
    QVariantMap rowValues() const;
    int indexOfCode(const QString& code) const;
    void backToBrowse();
    void tellNotFound(const QString& code);

    RunContext& run_;
    EditorDefinition definition_;
    QList<QSqlRecord> rows_;
    int current_ = -1;
    State state_ = State::Browse;
    QString code_;
    QString originalCode_;
    QHash<QString, QString> values_; // by lower-case column
    QString focusRequest_;
};

} // namespace velmora
