#include "shared_windows/record_editor.h"

#include "frame/change_log.h"
#include "frame/database.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookups.h"
#include "frame/run_context.h"
#include "frame/sql_dialect.h"

#include <QFileInfo>

namespace velmora {

namespace {

QString numberText(const Decimal& value) {
    QString text = value.toPlainString();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString shownText(const EditorField& field, const QVariant& stored) {
    switch (field.kind) {
    case FieldKind::YesNo:
        if (!field.trueText.isEmpty()) {
            return stored.toString().trimmed() == field.trueText ? QStringLiteral("1")
                                                                 : QStringLiteral("0");
        }
        return !stored.isNull() && stored.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldKind::Date: {
        const QDate day = SqlDialect::toDate(stored);
        return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case FieldKind::Integer:
        return stored.isNull() ? QStringLiteral("0") : numberText(Decimal::fromVariant(stored));
    case FieldKind::Decimal: {
        // Amounts read with two decimals, more only when they have them.
        const Decimal value = Decimal::fromVariant(stored);
        return value.roundedHalfEven(2) == value ? value.toItalian(2) : numberText(value);
    }
    case FieldKind::Choice: {
        const QString code = stored.toString();
        for (const QString& entry : field.choices) {
            if (!code.isEmpty() && entry.startsWith(code)) {
                return entry;
            }
        }
        return code;
    }
    case FieldKind::Text:
    case FieldKind::Account:
    case FieldKind::File:
        break;
    }
    return stored.isNull() ? QString() : stored.toString();
}

} // namespace

RecordEditor::RecordEditor(RunContext& run, EditorDefinition definition)
    : run_(run), definition_(std::move(definition)) {}

void RecordEditor::load() {
    rows_ = run_.db->selectRows(definition_.listSql, definition_.listParams);
    current_ = rows_.isEmpty() ? -1 : 0;
    showCurrent();
}

void RecordEditor::moveTo(int index) {
    if (state_ != State::Browse || index < 0 || index >= rowCount()) {
        return;
    }
    current_ = index;
    showCurrent();
}

QString RecordEditor::navigatorCaption() const {
    return QStringLiteral("Record: ") + (current_ < 0 ? QString() : QString::number(current_ + 1));
}

QString RecordEditor::gridText(int row, int gridColumn) const {
    if (row < 0 || row >= rowCount() || gridColumn < 0 || gridColumn >= definition_.grid.size()) {
        return {};
    }
    const QString& column = definition_.grid[gridColumn].column;
    const QVariant stored = rows_[row].value(column);
    const EditorField* f = field(column);
    if (f != nullptr && f->kind == FieldKind::YesNo) {
        return !stored.isNull() && stored.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    }
    return stored.isNull() ? QString() : stored.toString();
}

const QSqlRecord* RecordEditor::currentRecord() const {
    return current_ >= 0 && current_ < rowCount() ? &rows_[current_] : nullptr;
}

QVariant RecordEditor::rowValue(int row, const QString& column) const {
    return row >= 0 && row < rowCount() ? rows_[row].value(column) : QVariant();
}

QString RecordEditor::deleteCaption() const {
    return state_ == State::Browse ? definition_.deleteCaption : QStringLiteral("&Annulla");
}

void RecordEditor::showCurrent() {
    values_.clear();
    code_.clear();
    const QSqlRecord* row = currentRecord();
    if (row != nullptr) {
        code_ = row->value(definition_.codeColumn).toString();
    }
    for (const EditorField& f : definition_.fields) {
        values_.insert(f.column.toLower(), row != nullptr ? shownText(f, row->value(f.column))
                                                          : shownText(f, QVariant()));
    }
    originalCode_ = code_;
}

void RecordEditor::setValue(const QString& column, const QString& text) {
    values_.insert(column.toLower(), text);
}

bool RecordEditor::checked(const QString& column) const {
    return value(column) == QLatin1String("1");
}

void RecordEditor::setChecked(const QString& column, bool on) {
    setValue(column, on ? QStringLiteral("1") : QStringLiteral("0"));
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
    if (f->kind == FieldKind::Account) {
        return accountName(column);
    }
    return definition_.rules.describe ? definition_.rules.describe(*this, column) : QString();
}

QVariant RecordEditor::storedValue(const QString& column) const {
    const QSqlRecord* row = currentRecord();
    return state_ == State::Adding || row == nullptr ? QVariant() : row->value(column);
}

QString RecordEditor::takeFocusRequest() {
    QString out;
    out.swap(focusRequest_);
    return out;
}

void RecordEditor::add() {
    if (!canAdd()) {
        return;
    }
    state_ = State::Adding;
    code_.clear();
    originalCode_.clear();
    values_.clear();
    for (const EditorField& f : definition_.fields) {
        values_.insert(f.column.toLower(), shownText(f, QVariant()));
    }
    // A new row starts with a blank in its first data field.
    if (!definition_.fields.isEmpty() && definition_.fields.first().kind == FieldKind::Text &&
        value(definition_.fields.first().column).isEmpty()) {
        setValue(definition_.fields.first().column, QStringLiteral(" "));
    }
    if (definition_.rules.added) {
        definition_.rules.added(*this);
    }
}

void RecordEditor::modify() {
    if (!canModify()) {
        return;
    }
    state_ = State::Editing;
    originalCode_ = code_;
}

QVariantMap RecordEditor::identity(const QString& code) const {
    QVariantMap key = definition_.fixedValues;
    key.insert(definition_.codeColumn, code);
    return key;
}

bool RecordEditor::codeTaken(const QString& code) const {
    QVariantMap key = identity(code);
    return run_.db->findRecord(definition_.table, key).has_value();
}

int RecordEditor::indexOfCode(const QString& code) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (rows_[i].value(definition_.codeColumn).toString().compare(code, Qt::CaseInsensitive) ==
            0) {
            return i;
        }
    }
    return -1;
}

bool RecordEditor::codeLeft() {
    if (code_.trimmed().isEmpty()) {
        run_.dialogs->tell(QStringLiteral("Il codice deve essere indicato..."), QString());
        requestFocus(definition_.codeColumn);
        return false;
    }
    code_ = code_.toUpper();
    if (definition_.codeMaxLength > 0) {
        code_ = code_.left(definition_.codeMaxLength);
    }
    if (definition_.rules.codeLeft) {
        return definition_.rules.codeLeft(*this);
    }
    if (code_.compare(originalCode_, Qt::CaseInsensitive) != 0 && codeTaken(code_)) {
        requestFocus(definition_.codeColumn);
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
        if (f->readOnly) {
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
        if (text.trimmed().isEmpty()) {
            text = QStringLiteral("0");
            setValue(column, text);
        }
        const auto number = Decimal::parse(text);
        if (!number || (f->kind == FieldKind::Integer && number->units() % Decimal::kOne != 0)) {
            run_.dialogs->tell(QStringLiteral("Valore inserito non valido"),
                               QStringLiteral("Attenzione"), MessageIcon::Information);
            return false;
        }
        if (f->ranged && (*number < f->minimum || *number > f->maximum)) {
            run_.dialogs->tell(QStringLiteral("Valore non compreso tra ") + numberText(f->minimum) +
                                   QLatin1Char(' ') + numberText(f->maximum),
                               QStringLiteral("Attenzione !"));
            return false;
        }
        break;
    }
    case FieldKind::Date:
        setValue(column, input::NormalizeDate(text, run_.WorkingYear));
        break;
    case FieldKind::YesNo:
    case FieldKind::Choice:
    case FieldKind::File:
        break;
    }
    if (definition_.rules.fieldLeft) {
        return definition_.rules.fieldLeft(*this, column);
    }
    return true;
}

QVariantMap RecordEditor::rowValues() const {
    QVariantMap row;
    for (const EditorField& f : definition_.fields) {
        const QString text = value(f.column);
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Account:
            row.insert(f.column, f.upperCase ? text.toUpper() : text);
            break;
        case FieldKind::Integer:
            row.insert(f.column, static_cast<int>(Decimal::parse(text).value_or(Decimal()).units() /
                                                  Decimal::kOne));
            break;
        case FieldKind::Decimal:
            row.insert(f.column, Decimal::parse(text).value_or(Decimal()).toVariant());
            break;
        case FieldKind::YesNo:
            if (f.trueText.isEmpty()) {
                row.insert(f.column, text == QLatin1String("1"));
            } else {
                row.insert(f.column, text == QLatin1String("1") ? f.trueText : QString());
            }
            break;
        case FieldKind::Date: {
            const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
            row.insert(f.column, run_.db->dialect().date(day));
            break;
        }
        case FieldKind::File:
            row.insert(f.column, text);
            break;
        case FieldKind::Choice:
            row.insert(f.column, f.storeLength > 0 ? text.left(f.storeLength).trimmed() : text);
            break;
        }
    }
    return row;
}

bool RecordEditor::save() {
    if (!canSave()) {
        return false;
    }
    // Empty numbers become 0, and every field obeys its rules once more.
    for (const EditorField& f : definition_.fields) {
        if ((f.kind == FieldKind::Integer || f.kind == FieldKind::Decimal) &&
            value(f.column).trimmed().isEmpty()) {
            setValue(f.column, QStringLiteral("0"));
        }
    }
    if (definition_.rules.saveChecks) {
        if (!definition_.rules.saveChecks(*this)) {
            return false;
        }
    } else {
        if (!codeLeft()) {
            return false;
        }
        for (const EditorField& f : definition_.fields) {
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
    row.insert(definition_.codeColumn, code_);
    if (definition_.rules.completeRow) {
        definition_.rules.completeRow(*this, row);
    }
    try {
        if (added) {
            for (auto it = definition_.fixedValues.cbegin(); it != definition_.fixedValues.cend();
                 ++it) {
                row.insert(it.key(), it.value());
            }
            run_.db->insertRecord(definition_.table, row);
        } else {
            run_.db->updateRecords(definition_.table, identity(originalCode_), row);
        }
    } catch (const DbError& error) {
        // Another workstation took the code in the meantime.
        if (error.isConstraintViolation()) {
            run_.dialogs->tell(definition_.duplicateMessage, definition_.duplicateTitle);
            return false;
        }
        throw;
    }
    const QString saved = code_;
    state_ = State::Browse;
    rows_ = run_.db->selectRows(definition_.listSql, definition_.listParams);
    const int index = indexOfCode(saved);
    if (index < 0) {
        tellNotFound(saved);
        current_ = rows_.isEmpty() ? -1 : std::min(std::max(current_, 0), rowCount() - 1);
    } else {
        current_ = index;
    }
    showCurrent();
    if (definition_.changeLog) {
        recordChange(run_, definition_.table, saved,
                     added ? QStringLiteral("I") : QStringLiteral("U"));
    }
    if (definition_.rules.afterSave) {
        definition_.rules.afterSave(*this, saved, added);
    }
    return true;
}

void RecordEditor::backToBrowse() {
    state_ = State::Browse;
    showCurrent();
}

void RecordEditor::cancelChange() {
    rows_ = run_.db->selectRows(definition_.listSql, definition_.listParams);
    current_ = std::min(current_, rowCount() - 1);
    backToBrowse();
}

void RecordEditor::deleteOrCancel() {
    if (state_ != State::Browse) {
        // Cancelling: the pending change is dropped and the row shown again.
        cancelChange();
        return;
    }
    if (current_ < 0) {
        run_.dialogs->tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"),
                           QStringLiteral("Attenzione!"));
        return;
    }
    if (definition_.rules.refuseDelete && definition_.rules.refuseDelete(*this)) {
        return;
    }
    if (!run_.dialogs->ask(QStringLiteral("Vuoi proprio cancellare questo record ?"),
                           QStringLiteral("Attenzione"), false)) {
        return;
    }
    {
        Transaction tx(*run_.db);
        run_.db->deleteRecords(definition_.table, identity(code_));
        if (definition_.rules.deleted) {
            definition_.rules.deleted(*this, code_);
        }
        tx.commit();
    }
    rows_ = run_.db->selectRows(definition_.listSql, definition_.listParams);
    if (rows_.isEmpty()) {
        current_ = -1;
        run_.dialogs->tell(QStringLiteral("Tabella vuota.Aggiungete un record o uscire"),
                           QStringLiteral("Attenzione!"));
    } else if (current_ >= rowCount()) {
        current_ = rowCount() - 1;
    }
    backToBrowse();
}

void RecordEditor::tellNotFound(const QString& code) {
    run_.dialogs->tell(code + QStringLiteral("Non riesco a leggere record "),
                       QStringLiteral("Attenzione"));
}

void RecordEditor::find() {
    if (!canFind() ||
        (definition_.lookupKind == 0 && definition_.findPicker == PickerKind::CodeLookup)) {
        return;
    }
    const PickResult picked = run_.dialogs->pick({definition_.findPicker, definition_.lookupKind,
                                                  definition_.lookupArgument, definition_.title});
    if (picked.value.isEmpty()) {
        return;
    }
    const int index = indexOfCode(picked.value);
    if (index < 0) {
        tellNotFound(picked.value);
        return;
    }
    moveTo(index);
}

void RecordEditor::pickInto(const QString& column) {
    const EditorField* f = field(column);
    if (f == nullptr || !fieldsEnabled() || f->readOnly) {
        return;
    }
    if (f->kind == FieldKind::File) {
        const QString chosen = run_.dialogs->chooseFile(f->caption, f->fileDir, f->fileFilter);
        if (!chosen.isEmpty()) {
            setValue(column, QFileInfo(chosen).fileName());
        }
        return;
    }
    if (f->lookupKind == 0) {
        return;
    }
    const PickResult picked =
        run_.dialogs->pick({PickerKind::CodeLookup, f->lookupKind, QString(), f->caption});
    if (!picked.value.isEmpty()) {
        setValue(column, picked.value);
    }
}

} // namespace velmora
