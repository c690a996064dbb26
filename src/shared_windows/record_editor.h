#pragma once

#include "frame/dialogs.h"
#include "shared_windows/editor_field.h"
#include "shared_windows/record_store.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace velmora {

struct RunContext;
class RecordEditor;

// A column of the screen's grid: a field's column (shown by its kind's rule)
// or another listed column.
struct EditorColumn {
    QString column;
    QString caption;
};

// A screen's own command, shown beside the pattern's ones and run through the
// shared error wrapper.
struct EditorCommand {
    QString caption;
    std::function<void(RecordEditor&)> run;
    // Off while adding or editing; the screen may add its own condition.
    std::function<bool(const RecordEditor&)> available;
};

// What a screen adds to the pattern. Every hook tells the operator itself why
// it refuses.
struct EditorRules {
    // After "&Aggiungi" prepared the empty row: a screen's defaults.
    std::function<void(RecordEditor&)> added;
    // Leaving the code field, once it is given and upper-cased; replaces the
    // pattern's own duplicate check. false keeps the focus there.
    std::function<bool(RecordEditor&)> codeLeft;
    // Leaving a data field; false keeps the focus there. A check may also
    // only move the focus (requestFocus) and let the field go.
    std::function<bool(RecordEditor&, const QString& column)> fieldLeft;
    // The checks of "&Registra", in the screen's own order; replaces the
    // pattern's pass over the code and the fields.
    std::function<bool(RecordEditor&)> saveChecks;
    // Just before writing; false refuses the save.
    std::function<bool(RecordEditor&)> beforeSave;
    // Columns written with the row besides its fields.
    std::function<void(RecordEditor&, QVariantMap& row)> completeRow;
    // In the save's transaction, after the row was written; it must not ask
    // the operator anything.
    std::function<void(RecordEditor&, const QVariant& key, bool added)> afterSave;
    // The description shown beside a field's code (showsDescription).
    std::function<QString(RecordEditor&, const QString& column)> describe;
    // true refuses the deletion of the current row.
    std::function<bool(RecordEditor&)> refuseDelete;
    // In the deletion's transaction: the rows that go with the deleted one.
    std::function<void(RecordEditor&, const StoredRow& row)> deleted;
    // "&Trova" through the screen's own search window: the key of the row to
    // show, Null when nothing was chosen. Replaces the code lookup.
    std::function<QVariant(RecordEditor&)> find;
};

// Everything that makes one maintenance screen.
struct EditorDefinition {
    QString title;
    RecordSource source; // from the subsystem's store
    QString codeCaption = QStringLiteral("Codice :");
    int codeMaxLength = 0;
    QList<EditorField> fields;
    QList<EditorGroup> groups;
    QString frameCaption; // the caption of the frame that holds the fields
    QList<EditorColumn> grid;
    LookupKind lookupKind = LookupKind::None; // "&Trova" through this code lookup
    PickerKind findPicker = PickerKind::CodeLookup;
    QString lookupArgument;
    QString deleteCaption = QStringLiteral("&Elimina");
    QString duplicateMessage = QStringLiteral("Codice indicato già esistente");
    QString duplicateTitle = QStringLiteral("Attenzione!");
    bool changeLog = false; // record "I"/"U" changes for the suite
    QList<EditorCommand> commands;
    EditorRules rules;
    // A "..." beside the code field that opens another screen; what it hands
    // back ("" for nothing) becomes the code.
    std::function<QString(RecordEditor&)> pickCode;
};

// Told when the listed rows change, so a grid redraws only what changed.
// Each begin comes before the editor's rows change, its end after.
class EditorRowsListener {
public:
    virtual ~EditorRowsListener() = default;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void rowChanged(int index) = 0;
    virtual void beginInsert(int index) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int index) = 0;
    virtual void endRemove() = 0;
    // The row at `from` goes to `to`, its place in the list after the move.
    virtual void beginMove(int from, int to) = 0;
    virtual void endMove() = 0;
};

// The maintenance screen pattern: one table, one row at a time, and the
// commands to add, modify, save, find, delete or cancel. Rows are read a
// page at a time and written by their key.
class RecordEditor {
public:
    enum class State { Browse, Adding, Editing };
    static constexpr int kPageSize = 100;

    RecordEditor(RunContext& run, EditorDefinition definition);

    const EditorDefinition& definition() const { return definition_; }
    RunContext& run() { return run_; }
    RecordStore& store() { return store_; }
    void setListener(EditorRowsListener* listener) { listener_ = listener; }

    // Counts the rows and shows the first one.
    void load();
    int rowCount() const { return count_; }
    int currentIndex() const { return current_; }
    void moveTo(int index);
    // Shows the row with that key; false when it is not listed.
    bool showKey(const QVariant& key);
    // The window came to the front: the current row is read again, since
    // another window or workstation may have changed it.
    void activated();
    QString navigatorCaption() const;
    QString gridText(int row, int gridColumn);
    // A listed row (read from its page when needed); nullptr past the end.
    const StoredRow* rowAt(int index);
    const StoredRow* currentRow() const;
    QVariant currentKey() const;

    State state() const { return state_; }
    bool canAdd() const { return state_ == State::Browse; }
    bool canModify() const { return state_ == State::Browse && current_ >= 0; }
    bool canSave() const { return state_ != State::Browse; }
    bool canFind() const { return state_ == State::Browse; }
    // The screen has a way to find a row (a lookup or its own search).
    bool hasFind() const;
    bool canDelete() const { return true; }
    bool canExit() const { return state_ == State::Browse; }
    bool navigatorEnabled() const { return state_ == State::Browse; }
    bool fieldsEnabled() const { return state_ != State::Browse; }
    QString deleteCaption() const;
    bool commandAvailable(const EditorCommand& command) const;

    // The values on screen, as the form shows them (YesNo: "1" or "0").
    QString code() const { return code_; }
    // Typed text loses its control characters and is cut to a field's longest.
    void setCode(const QString& text);
    QString value(const QString& column) const { return values_.value(column.toLower()); }
    void setValue(const QString& column, const QString& text);
    bool checked(const QString& column) const;
    void setChecked(const QString& column, bool on);
    // The typed value of a field's text (Null when the text is not valid).
    QVariant typedValue(const QString& column) const;
    const EditorField* field(const QString& column) const;
    // The company name of an account field's code ("" when none).
    QString accountName(const QString& column) const;
    // The caption beside a field: an account's company name or the screen's description.
    QString description(const QString& column);
    // The value the column had when the row was read (Null while adding).
    QVariant storedValue(const QString& column) const;

    // The field a failed check wants the focus on ("" for none; the code
    // field is the code column). Reading it clears it.
    QString takeFocusRequest();
    void requestFocus(const QString& column) { focusRequest_ = column; }
    // Another row of the same group has the code.
    bool codeTaken(const QString& code);
    // Drops the row being added or edited and shows the current row again.
    void cancelChange();

    void add();
    void modify();
    // Leaving the code field; false keeps the focus there.
    bool codeLeft();
    // Leaving a data field; false keeps the focus there.
    bool fieldLeft(const QString& column);
    // "&Registra"; false leaves the row being edited (or, when another
    // window changed the row meanwhile, shows it read again).
    bool save();
    // The delete command: cancels a change while adding or editing.
    void deleteOrCancel();
    // "&Trova": picks a code from the screen's lookup and goes to its row.
    void find();
    // The "..." command of a field.
    void pickInto(const QString& column);
    // A key pressed in a field: true when the field takes it (one of its
    // pickKeys opens its picker).
    bool keyPressed(const QString& column, int key);
    // The "..." command of the code field; false keeps the focus there.
    bool pickCode();

private:
    void showRow(const StoredRow* row);
    void showCurrent();
    QVariantMap rowValues() const;
    QVariantMap asRead() const;
    void backToBrowse();
    void tellNotFound(const QString& code);
    void resetRows();
    void placeSaved(const QVariant& key, bool added, const QString& code);
    void changedMeanwhile();
    // The computed fields follow the others.
    void recompute();

    RunContext& run_;
    EditorDefinition definition_;
    RecordStore store_;
    EditorRowsListener* listener_ = nullptr;
    int count_ = 0;
    QMap<int, StoredRow> cache_; // by position
    int current_ = -1;
    std::optional<StoredRow> shown_; // the current row as read
    State state_ = State::Browse;
    QString code_;
    QString originalCode_;
    QHash<QString, QString> values_; // by lower-case column
    QString focusRequest_;
};

} // namespace velmora
