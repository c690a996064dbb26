/*
 * Runs a maintenance screen over one table: it pages rows from the store into a cache keyed by
 * position, shows the current row as text per column, and moves between Browse, Adding and
 * Editing. Field text passes through field_values on reading and writing, and the definition's
 * rules hook into adding, leaving fields, saving and deleting. Saving runs in a transaction that
 * stops on a row changed since it was read, then places the saved row in the cache and tells the
 * listener, so a grid keeps in step. Most commands act only in Browse; add or modify leads to save
 * or cancel, which return to Browse.
 */
#include "shared_windows/record_editor.h"

#include "frame/change_log.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"

#include <QFileInfo>

namespace velmora {

namespace {

// The columns of the written table that the screen shows or writes.
QStringList tableColumns(const EditorDefinition& definition) {
    // Joined and computed fields are left out, and so are grid columns that match one of the
    // source's joined columns, ignoring case.
    QStringList columns;
    for (const EditorField& f : definition.fields) {
        if (!f.joined && !f.compute) {
            columns << f.column;
        }
    }
    for (const EditorColumn& c : definition.grid) {
        const bool joined =
            std::any_of(definition.source.joined.cbegin(), definition.source.joined.cend(),
                        [&](const ListedColumn& j) {
                            return j.column.compare(c.column, Qt::CaseInsensitive) == 0;
                        });
        if (!joined) {
            columns << c.column;
        }
    }
    return columns;
}

// The row to save changed after it was read; nothing was written.
struct StaleRow {};

bool isNumber(const EditorField& f) {
    return f.kind == FieldKind::Integer || f.kind == FieldKind::Decimal;
}

// Rows at or after `from` move by `by` places.
void shiftRows(QMap<int, StoredRow>& rows, int from, int by) {
    // Keys below `from` stay; the others move by `by`, and one that would land below `from` is
    // dropped. With from 5 and by -1, key 5 is dropped and key 6 becomes 5; rowAt pages dropped
    // rows in again when needed.
    QMap<int, StoredRow> moved;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.key() < from) {
            moved.insert(it.key(), it.value());
        } else if (it.key() + by >= from) {
            moved.insert(it.key() + by, it.value());
        }
    }
    rows.swap(moved);
}

} // namespace

// The store reads and writes only the columns tableColumns picks from the definition.
RecordEditor::RecordEditor(RunContext& run, EditorDefinition definition)
    : run_(run), definition_(std::move(definition)),
      store_(*run.db, definition_.source, tableColumns(definition_)) {}

void RecordEditor::load() {
    current_ = 0;
    resetRows();
    showCurrent();
}

void RecordEditor::resetRows() {
    // The count is read before beginReset, so the listener sees the reset only once the new count
    // is known.
    const int counted = store_.count();
    if (listener_ != nullptr) {
        listener_->beginReset();
    }
    count_ = counted;
    cache_.clear();
    // The current row is clamped to the new count: current 7 with 5 rows becomes 4; with no rows
    // it becomes -1, and -1 with rows becomes 0.
    current_ = std::min(current_, count_ - 1);
    if (current_ < 0 && count_ > 0) {
        current_ = 0;
    }
    if (listener_ != nullptr) {
        listener_->endReset();
    }
}

const StoredRow* RecordEditor::rowAt(int index) {
    if (index < 0 || index >= count_) {
        return nullptr;
    }
    auto it = cache_.constFind(index);
    if (it == cache_.constEnd()) {
        // Pages are aligned: with pages of 50, index 123 loads rows 100 to 149 in one read and
        // caches them all.
        const int first = index - index % kPageSize;
        const QList<StoredRow> rows = store_.page(first, kPageSize);
        for (int i = 0; i < rows.size(); ++i) {
            cache_.insert(first + i, rows[i]);
        }
        it = cache_.constFind(index);
        if (it == cache_.constEnd()) {
            return nullptr; // fewer rows than counted: another workstation deleted some
        }
    }
    return &it.value();
}

const StoredRow* RecordEditor::currentRow() const {
    // The shown row is a copy taken by showCurrent, so it outlives cache resets and shifts.
    return shown_ ? &*shown_ : nullptr;
}

QVariant RecordEditor::currentKey() const {
    return shown_ ? shown_->key : QVariant();
}

void RecordEditor::moveTo(int index) {
    // Moving is refused while adding or editing, so a pending change is never replaced by another
    // row.
    if (state_ != State::Browse || index < 0 || index >= rowCount()) {
        return;
    }
    current_ = index;
    showCurrent();
}

bool RecordEditor::showKey(const QVariant& key) {
    if (state_ != State::Browse) {
        return false;
    }
    // The row is read by key directly, then placed at its position in the list order.
    const auto row = store_.row(key);
    if (!row) {
        return false;
    }
    const int position = store_.position(*row);
    // A position past the counted rows means rows were added elsewhere; the count is refreshed
    // first so rowAt accepts it, and resetRows clears the cache, so the insert has to come after
    // it.
    if (position >= count_) {
        resetRows();
    }
    cache_.insert(position, *row);
    current_ = position;
    showCurrent();
    return true;
}

void RecordEditor::activated() {
    if (state_ != State::Browse) {
        return;
    }
    const int counted = store_.count();
    // The shown row is read again by its key to see whether another window or workstation changed
    // it.
    const auto row = shown_ ? store_.row(shown_->key) : std::nullopt;
    const int position = row ? store_.position(*row) : -1;
    // A changed count, a moved row or a vanished row rebuilds the list and follows the row to its
    // new position; otherwise only a changed shown row is refreshed in place.
    if (counted != count_ || (row && position != current_) || (shown_ && !row)) {
        resetRows();
        if (row) {
            cache_.insert(position, *row);
            current_ = position;
        }
    } else if (row && row->values != shown_->values) {
        cache_.insert(position, *row);
        if (listener_ != nullptr) {
            listener_->rowChanged(position);
        }
    }
    showCurrent();
}

QString RecordEditor::navigatorCaption() const {
    // The caption is 1-based: current 0 shows "Record: 1"; with no current row the number is left
    // out.
    return QStringLiteral("Record: ") + (current_ < 0 ? QString() : QString::number(current_ + 1));
}

QString RecordEditor::gridText(int row, int gridColumn) {
    if (gridColumn < 0 || gridColumn >= definition_.grid.size()) {
        return {};
    }
    const StoredRow* stored = rowAt(row);
    if (stored == nullptr) {
        return {};
    }
    const QString& column = definition_.grid[gridColumn].column;
    const QVariant value = stored->value(column);
    // A column with a field uses that field's cell text (YesNo as "Sì"/"No"); other columns show
    // the raw value.
    if (const EditorField* f = field(column)) {
        return field_values::toCellText(*f, field_values::fromStored(*f, value));
    }
    return value.isNull() ? QString() : value.toString();
}

QString RecordEditor::deleteCaption() const {
    // Outside Browse the delete command becomes cancel, as deleteOrCancel does.
    return state_ == State::Browse ? definition_.deleteCaption : QStringLiteral("&Annulla");
}

bool RecordEditor::commandAvailable(const EditorCommand& command) const {
    return state_ == State::Browse && (!command.available || command.available(*this));
}

void RecordEditor::showCurrent() {
    const StoredRow* row = rowAt(current_);
    // A copy is kept because later paging and shifting can replace or remove the cache entry.
    shown_ = row != nullptr ? std::optional<StoredRow>(*row) : std::nullopt;
    showRow(row);
}

void RecordEditor::showRow(const StoredRow* row) {
    // Values are keyed by lower-cased column name, so every lookup by column ignores case.
    values_.clear();
    code_ = row != nullptr ? row->value(definition_.source.codeColumn).toString() : QString();
    for (const EditorField& f : definition_.fields) {
        if (!f.compute) {
            const QVariant stored = row != nullptr ? row->value(f.column) : QVariant();
            // With no row, as when adding, each field shows the text of a null value, so a Date
            // field starts empty.
            values_.insert(f.column.toLower(),
                           field_values::toText(f, field_values::fromStored(f, stored)));
        }
    }
    // Computed fields were skipped above; recompute fills them from the values just set.
    recompute();
    // codeLeft checks duplicates only when the code differs from this one.
    originalCode_ = code_;
}

void RecordEditor::setValue(const QString& column, const QString& text) {
    // Lower-casing the key here matches showRow, so fields set and read by any case reach the same
    // entry.
    values_.insert(column.toLower(), input::CleanTyped(text));
}

void RecordEditor::setCode(const QString& text) {
    code_ = input::CleanTyped(text);
}

bool RecordEditor::checked(const QString& column) const {
    return value(column) == QLatin1String("1");
}

void RecordEditor::setChecked(const QString& column, bool on) {
    setValue(column, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QVariant RecordEditor::typedValue(const QString& column) const {
    const EditorField* f = field(column);
    if (f == nullptr) {
        return value(column);
    }
    // Text that does not read for the field's kind gives an invalid QVariant.
    return field_values::fromText(*f, value(column)).value_or(QVariant());
}

const EditorField* RecordEditor::field(const QString& column) const {
    for (const EditorField& f : definition_.fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) {
            return &f;
        }
    }
    return nullptr;
}

QString RecordEditor::accountName(const QString& column) const {
    return Lookups(run_).companyName(value(column).trimmed());
}

QString RecordEditor::description(const QString& column) {
    const EditorField* f = field(column);
    if (f == nullptr) {
        return {};
    }
    // Account fields describe themselves with the company name of the trimmed code; other fields
    // ask the definition's describe rule.
    if (f->kind == FieldKind::Account) {
        return accountName(column);
    }
    return definition_.rules.describe ? definition_.rules.describe(*this, column) : QString();
}

QVariant RecordEditor::storedValue(const QString& column) const {
    // A row being added has nothing stored yet.
    return state_ == State::Adding || !shown_ ? QVariant() : shown_->value(column);
}

QString RecordEditor::takeFocusRequest() {
    QString out;
    // Swapping hands the request over and empties it, so each request is taken only once.
    out.swap(focusRequest_);
    return out;
}

void RecordEditor::add() {
    if (!canAdd()) {
        return;
    }
    state_ = State::Adding;
    showRow(nullptr);
    // A new row starts with a blank in its first data field.
    if (!definition_.fields.isEmpty() && definition_.fields.first().kind == FieldKind::Text &&
        value(definition_.fields.first().column).isEmpty()) {
        setValue(definition_.fields.first().column, QStringLiteral(" "));
    }
    // The added rule runs after the blank is set, so it may replace it.
    if (definition_.rules.added) {
        definition_.rules.added(*this);
    }
}

void RecordEditor::modify() {
    if (!canModify()) {
        return;
    }
    // The change starts from the row as it is now, not as it was first read;
    // a row deleted meanwhile is not changed.
    const QVariant key = currentKey();
    // activated rereads the row, and in Browse it may switch rows when the shown one vanished.
    activated();
    // A different key afterwards means the row changed position or went away, so editing does not
    // start.
    if (!canModify() || currentKey() != key) {
        return;
    }
    state_ = State::Editing;
    // The code just reread becomes the baseline, so keeping it is not reported as a duplicate.
    originalCode_ = code_;
}

bool RecordEditor::codeTaken(const QString& code) {
    // While editing, the row's own key is excluded, so its own code does not count as taken.
    return store_.codeTaken(code, state_ == State::Adding ? QVariant() : currentKey());
}

bool RecordEditor::codeLeft() {
    // A counter code is not typed: save takes it from the key of the inserted row.
    if (definition_.source.codeIsCounter) {
        return true;
    }
    if (code_.trimmed().isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Il codice deve essere indicato..."),
                           QStringLiteral("Attenzione!"));
        requestFocus(definition_.source.codeColumn);
        return false;
    }
    // Upper-casing and cutting come before the rule and the duplicate check, so both see the code
    // as it will be saved.
    code_ = code_.toUpper();
    if (definition_.codeMaxLength > 0) {
        code_ = code_.left(definition_.codeMaxLength);
    }
    // A definition's codeLeft rule takes the place of the duplicate check.
    if (definition_.rules.codeLeft) {
        return definition_.rules.codeLeft(*this);
    }
    // The database is asked only when the code differs, ignoring case, from the one shown when the
    // row was read.
    if (code_.compare(originalCode_, Qt::CaseInsensitive) != 0 && codeTaken(code_)) {
        requestFocus(definition_.source.codeColumn);
        run_.dialogs->tell(definition_.duplicateMessage, definition_.duplicateTitle);
        return false;
    }
    return true;
}

bool RecordEditor::fieldLeft(const QString& column) {
    const EditorField* f = field(column);
    if (f == nullptr) {
        return true;
    }
    QString text = value(column);
    switch (f->kind) {
    case FieldKind::Text:
    case FieldKind::Account:
        // Read-only, joined and computed text fields are left as they are.
        if (f->readOnly || !f->written()) {
            break;
        }
        if (f->upperCase) {
            text = text.toUpper();
        }
        if (f->maxLength > 0) {
            text = text.left(f->maxLength);
        }
        setValue(column, text);
        break;
    case FieldKind::Integer:
    case FieldKind::Decimal: {
        if (!f->written()) {
            break;
        }
        // Empty becomes "0" in the form too, so the operator sees the value that will be saved.
        if (text.trimmed().isEmpty()) {
            text = QStringLiteral("0");
            setValue(column, text);
        }
        Decimal number;
        const input::AmountText reading = field_values::readNumber(*f, text, &number);
        if (reading != input::AmountText::Valid) {
            run_.dialogs->tell(input::AmountMessage(reading), QStringLiteral("Attenzione"),
                               MessageIcon::Information);
            return false;
        }
        // The bounds are shown with no decimals in the message.
        if (f->ranged && (number < f->minimum || number > f->maximum)) {
            run_.dialogs->tell(f->rangeMessage.arg(input::formatNumber(f->minimum, 0),
                                                   input::formatNumber(f->maximum, 0)),
                               f->rangeTitle);
            return false;
        }
        break;
    }
    case FieldKind::Date: {
        // NormalizeDate completes the date with the working year and gives empty text when it
        // cannot read it; without refusesInvalidDate such text is simply emptied.
        const QString day = input::NormalizeDate(text, run_.WorkingYear);
        if (f->refusesInvalidDate && day.isEmpty() && !text.trimmed().isEmpty()) {
            input::ShowInvalid(*run_.dialogs);
            return false;
        }
        setValue(column, day);
        break;
    }
    case FieldKind::YesNo:
    case FieldKind::Choice:
    case FieldKind::File:
        break;
    }
    bool valid = true;
    // The definition's own rule runs only after the built-in checks pass.
    if (definition_.rules.fieldLeft) {
        valid = definition_.rules.fieldLeft(*this, column);
    }
    // Recomputing even when the rule refuses keeps computed fields in step with what was typed.
    recompute();
    return valid;
}

QVariantMap RecordEditor::rowValues() const {
    QVariantMap row;
    for (const EditorField& f : definition_.fields) {
        if (!f.written()) {
            continue;
        }
        QVariant typed = field_values::fromText(f, value(f.column)).value_or(QVariant());
        // Unreadable text, or a null number, is written as the value of empty text: 0 for numbers,
        // a null date for dates.
        if (!typed.isValid() || (typed.isNull() && isNumber(f))) {
            typed = field_values::fromText(f, QString()).value_or(QVariant());
        }
        row.insert(f.column, field_values::toStored(f, typed, run_.db->dialect()));
    }
    return row;
}

// The values as the row was read, under the definition's column names; the store's update gets
// them, and a false return from it is handled as a stale row.
QVariantMap RecordEditor::asRead() const {
    QVariantMap read;
    if (!shown_) {
        return read;
    }
    auto keep = [&](const QString& column) {
        const QString key = column.toLower();
        if (shown_->values.contains(key)) {
            read.insert(column, shown_->values.value(key));
        }
    };
    // A counter code is not among the columns compared.
    if (!definition_.source.codeIsCounter) {
        keep(definition_.source.codeColumn);
    }
    for (const EditorField& f : definition_.fields) {
        if (f.written()) {
            keep(f.column);
        }
    }
    return read;
}

bool RecordEditor::save() {
    if (!canSave()) {
        return false;
    }
    // Empty numbers become 0, and every field obeys its rules once more.
    for (const EditorField& f : definition_.fields) {
        if (isNumber(f) && f.written() && value(f.column).trimmed().isEmpty()) {
            setValue(f.column, QStringLiteral("0"));
        }
    }
    // A saveChecks rule takes the place of codeLeft and of every field's leave rule.
    if (definition_.rules.saveChecks) {
        if (!definition_.rules.saveChecks(*this)) {
            return false;
        }
    } else {
        if (!codeLeft()) {
            return false;
        }
        for (const EditorField& f : definition_.fields) {
            // The first field that fails takes the focus, and the later fields are not checked.
            if (!fieldLeft(f.column)) {
                requestFocus(f.column);
                return false;
            }
        }
    }
    if (definition_.rules.beforeSave && !definition_.rules.beforeSave(*this)) {
        return false;
    }
    const bool added = state_ == State::Adding;
    QVariantMap row = rowValues();
    // A counter code is left out of the row for the store to assign.
    if (!definition_.source.codeIsCounter) {
        row.insert(definition_.source.codeColumn, code_);
    }
    // completeRow sees the finished row and may add or change columns before it is written.
    if (definition_.rules.completeRow) {
        definition_.rules.completeRow(*this, row);
    }
    QString savedCode = code_;
    QVariant key;
    bool stale = false;
    try {
        // The write, the change log and afterSave are committed together; commit is reached only
        // when all of them succeed.
        Transaction tx(*run_.db);
        if (added) {
            key = store_.insert(row);
        } else {
            stale = !store_.update(shown_->key, row, asRead());
            // When the row carries the key column, the key may have been changed, so the new value
            // locates the saved row.
            key = row.contains(definition_.source.keyColumn)
                      ? row.value(definition_.source.keyColumn)
                      : shown_->key;
        }
        if (stale) {
            // Throwing leaves the transaction before its commit, so nothing of this save is kept.
            throw StaleRow{};
        }
        if (definition_.source.codeIsCounter) {
            // With a counter, the code logged and later reported is the new key.
            savedCode = key.toString();
        }
        if (definition_.changeLog) {
            recordChange(run_, definition_.source.table, savedCode,
                         added ? QStringLiteral("I") : QStringLiteral("U"));
        }
        if (definition_.rules.afterSave) {
            definition_.rules.afterSave(*this, key, added);
        }
        tx.commit();
    } catch (const StaleRow&) {
        changedMeanwhile();
        return false;
    } catch (const DbError& error) {
        // Another workstation took the code in the meantime.
        if (error.isConstraintViolation()) {
            run_.dialogs->tell(definition_.duplicateMessage, definition_.duplicateTitle);
            return false;
        }
        // Other database errors go on to the caller, and the editor stays in Adding or Editing.
        throw;
    }
    state_ = State::Browse;
    placeSaved(key, added, savedCode);
    return true;
}

void RecordEditor::changedMeanwhile() {
    run_.dialogs->tell(QStringLiteral("Il record è stato modificato o cancellato da un'altra "
                                      "finestra o postazione dopo la lettura: è stato riletto. "
                                      "Ripetere la modifica."),
                       QStringLiteral("Attenzione"));
    // Browse must be set first, because activated does nothing in any other state.
    state_ = State::Browse;
    activated();
}

void RecordEditor::placeSaved(const QVariant& key, bool added, const QString& code) {
    const auto row = store_.row(key);
    if (!row) {
        // Saved, but no longer one of the listed rows.
        tellNotFound(code);
        resetRows();
        showCurrent();
        return;
    }
    const int position = store_.position(*row);
    // A new row opens a gap at its position: saved at position 2 of 5 rows, rows 2 to 4 move to 3
    // to 5 and the count becomes 6.
    if (added) {
        if (listener_ != nullptr) {
            listener_->beginInsert(position);
        }
        shiftRows(cache_, position, 1);
        ++count_;
        cache_.insert(position, *row);
        if (listener_ != nullptr) {
            listener_->endInsert();
        }
    } else if (position == current_) {
        cache_.insert(position, *row);
        if (listener_ != nullptr) {
            listener_->rowChanged(position);
        }
    } else {
        // An edit that changes the row's place in the order takes it out of its old place, closes
        // that gap and opens one at the new position.
        if (listener_ != nullptr) {
            listener_->beginMove(current_, position);
        }
        cache_.remove(current_);
        shiftRows(cache_, current_ + 1, -1);
        shiftRows(cache_, position, 1);
        cache_.insert(position, *row);
        if (listener_ != nullptr) {
            listener_->endMove();
        }
    }
    current_ = position;
    showCurrent();
}

void RecordEditor::backToBrowse() {
    state_ = State::Browse;
    showCurrent();
}

void RecordEditor::cancelChange() {
    backToBrowse();
}

void RecordEditor::deleteOrCancel() {
    if (state_ != State::Browse) {
        // Cancelling: the pending change is dropped and the row shown again.
        cancelChange();
        return;
    }
    // With no current row there is nothing to delete.
    if (current_ < 0 || !shown_) {
        run_.dialogs->tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"),
                           QStringLiteral("Attenzione!"));
        return;
    }
    // When refuseDelete says no, deleting stops here with no message of its own.
    if (definition_.rules.refuseDelete && definition_.rules.refuseDelete(*this)) {
        return;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio cancellare questo record ?"),
                           QStringLiteral("Attenzione"), false)) {
        return;
    }
    // A copy is taken because backToBrowse replaces the shown row after the removal.
    const StoredRow deleted = *shown_;
    {
        // The deleted rule runs in the same transaction, so its writes and the removal are
        // committed together.
        Transaction tx(*run_.db);
        store_.remove(deleted.key);
        if (definition_.rules.deleted) {
            definition_.rules.deleted(*this, deleted);
        }
        tx.commit();
    }
    if (listener_ != nullptr) {
        listener_->beginRemove(current_);
    }
    cache_.remove(current_);
    shiftRows(cache_, current_ + 1, -1);
    --count_;
    if (listener_ != nullptr) {
        listener_->endRemove();
    }
    // After a delete, the current row stays at the same position unless that was the last row, in
    // which case the row before it becomes current.
    if (count_ == 0) {
        current_ = -1;
        run_.dialogs->tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"),
                           QStringLiteral("Attenzione!"));
    } else if (current_ >= count_) {
        current_ = count_ - 1;
    }
    backToBrowse();
}

void RecordEditor::tellNotFound(const QString& code) {
    // The code comes before the message text.
    run_.dialogs->tell(code + QStringLiteral("Non riesco a leggere record "),
                       QStringLiteral("Attenzione"));
}

bool RecordEditor::hasFind() const {
    // Find is offered when the definition has its own find rule, a lookup kind or a picker other
    // than the plain code lookup.
    return definition_.rules.find || definition_.lookupKind != LookupKind::None ||
           definition_.findPicker != PickerKind::CodeLookup;
}

void RecordEditor::find() {
    if (!canFind() || !hasFind()) {
        return;
    }
    if (definition_.rules.find) {
        const QVariant key = definition_.rules.find(*this);
        // An invalid, null or empty key means nothing was chosen, and no message is shown.
        if (key.isValid() && !key.isNull() && !key.toString().isEmpty() && !showKey(key)) {
            tellNotFound(key.toString());
        }
        return;
    }
    const PickResult picked = run_.dialogs->pick({definition_.findPicker, definition_.lookupKind,
                                                  definition_.lookupArgument, definition_.title});
    if (picked.value.isEmpty()) {
        return;
    }
    // The first row with the picked code is shown.
    const auto row = store_.firstWithCode(picked.value);
    if (!row || !showKey(row->key)) {
        tellNotFound(picked.value);
    }
}

void RecordEditor::pickInto(const QString& column) {
    const EditorField* f = field(column);
    if (f == nullptr || !fieldsEnabled() || f->readOnly) {
        return;
    }
    // A File field keeps only the chosen file's name, without its folder.
    if (f->kind == FieldKind::File) {
        const QString chosen = run_.dialogs->chooseFile(f->caption, f->fileDir, f->fileFilter);
        if (!chosen.isEmpty()) {
            setValue(column, QFileInfo(chosen).fileName());
        }
        return;
    }
    // A field with no lookup kind and the plain code lookup has no picker.
    if (f->lookupKind == LookupKind::None && f->picker == PickerKind::CodeLookup) {
        return;
    }
    // The searching pickers start from what the field holds.
    const PickResult picked =
        f->picker == PickerKind::AccountSearch
            ? run_.dialogs->pick(PickRequest(f->accountKind, value(column).trimmed()))
        : f->picker == PickerKind::CodeLookup
            ? run_.dialogs->pick({f->picker, f->lookupKind,
                                  f->searchesFromText ? value(column).trimmed() : QString(),
                                  f->caption})
            : run_.dialogs->pick(PickRequest(f->picker, value(column).trimmed()));
    if (picked.value.isEmpty()) {
        return;
    }
    // A field's picked callback takes the place of writing the value into the field.
    if (f->picked) {
        f->picked(*this, picked);
    } else {
        setValue(column, picked.value);
    }
    recompute();
}

bool RecordEditor::keyPressed(const QString& column, int key) {
    const EditorField* f = field(column);
    // Keys not in pickKeys return false, so the caller handles them as usual.
    if (f == nullptr || !f->pickKeys.contains(key)) {
        return false;
    }
    pickInto(column);
    return true;
}

bool RecordEditor::pickCode() {
    // Returns true when nothing is picked, so leaving the code is not blocked.
    if (!fieldsEnabled() || !definition_.pickCode) {
        return true;
    }
    const QString chosen = definition_.pickCode(*this);
    if (chosen.isEmpty()) {
        return true;
    }
    setCode(chosen);
    // A picked code goes through the same leave checks as a typed one.
    const bool valid = codeLeft();
    recompute();
    return valid;
}

void RecordEditor::recompute() {
    // Computed fields are evaluated in definition order, so each sees the computed fields set
    // before it.
    for (const EditorField& computed : definition_.fields) {
        if (computed.compute) {
            setValue(computed.column, field_values::toText(computed, computed.compute(*this)));
        }
    }
}

} // namespace velmora
