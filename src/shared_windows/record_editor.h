#pragma once

#include "frame/decimal.h"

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
};

// A column of the screen's grid.
struct EditorColumn {
    QString column;
    QString caption;
};

// What a screen adds to the pattern. Every hook tells the operator itself why
// it refuses.
struct EditorRules {
    // Leaving a data field; false keeps the focus there.
    std::function<bool(RecordEditor&, const QString& column)> fieldLeft;
    // Just before writing; false refuses the save.
    std::function<bool(RecordEditor&)> beforeSave;
    // After the row was written and read back.
    std::function<void(RecordEditor&, const QString& code, bool added)> afterSave;
    // true refuses the deletion of the current row.
    std::function<bool(RecordEditor&)> refuseDelete;
};

// Everything that makes one maintenance screen.
struct EditorSpec {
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
    int lookupKind = 0; // "&Trova"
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

    RecordEditor(RunContext& run, EditorSpec spec);

    const EditorSpec& spec() const { return spec_; }
    RunContext& run() { return run_; }

    // Reads the rows and shows the first one.
    void load();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int currentIndex() const { return current_; }
    void moveTo(int index);
    QString navigatorCaption() const;
    QString gridText(int row, int gridColumn) const;
    const QSqlRecord* currentRecord() const;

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
    bool codeTaken(const QString& code) const;
    int indexOfCode(const QString& code) const;
    void backToBrowse();
    void tellNotFound(const QString& code);

    RunContext& run_;
    EditorSpec spec_;
    QList<QSqlRecord> rows_;
    int current_ = -1;
    State state_ = State::Browse;
    QString code_;
    QString originalCode_;
    QHash<QString, QString> values_; // by lower-case column
};

} // namespace velmora
