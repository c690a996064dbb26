#pragma once

#include "frame/decimal.h"
#include "frame/dialogs.h"
#include "frame/input_rules.h"
#include "frame/lookup_kinds.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmora {

class RecordEditor;
class SqlDialect;

enum class FieldKind {
    Text,    // upper-cased on leaving
    Integer, // digits only; empty is 0
    Decimal, // an amount or quantity with the Italian comma; empty is 0
    YesNo,   // a check box
    Choice,  // one entry of a list
    Account, // an 8-character account code, shown with its company name
    Date,    // "dd/mm/yyyy", completed on leaving; empty is Null
    File,    // a file name chosen with a file chooser (the name only)
};

// How a Choice is kept in its column.
enum class ChoiceStorage {
    Code,     // the first storeLength characters of the entry (all when 0), trimmed
    Position, // the entry's position in the list, from 0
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
    // What a value out of the range says: %1 the minimum, %2 the maximum.
    QString rangeMessage = QStringLiteral("Valore non compreso tra %1 %2");
    QString rangeTitle = QStringLiteral("Attenzione !");
    QStringList choices; // Choice: the entries, the first one usually empty
    ChoiceStorage choiceStorage = ChoiceStorage::Code;
    int storeLength = 0;   // Choice kept as its code: characters of the entry stored (0: all)
    QString codeSeparator; // Choice kept as its code: the entry's text before this, when set
    bool upperCase = true;
    bool readOnly = false;         // shown but never changed by the operator
    bool showsDescription = false; // a caption beside the field describes its code
    QString trueText;              // YesNo on a text column: the text stored when ticked
    QString fileDir;               // File: the folder the chooser opens on
    QString fileFilter;            // File: the chooser's filter
    // Date: a typed text that is no date is refused, not emptied.
    bool refusesInvalidDate = false;

    // A "..." command that opens a picker (code lookup of lookupKind, or
    // another picker); the choice goes into the field, or to picked.
    LookupKind lookupKind = LookupKind::None;
    PickerKind picker = PickerKind::CodeLookup;
    AccountSearchKind accountKind = AccountSearchKind::Customers; // the account search's accounts
    // What a choice does when the field fills more than itself.
    std::function<void(RecordEditor&, const PickResult&)> picked;
    // The code lookup searches for what the field holds (its argument).
    bool searchesFromText = false;
    // Keys (Qt::Key) that open the picker as its "..." does.
    QList<int> pickKeys;

    // Read-only values that are not columns of the written table: a column
    // of the list's join (listed, never written) or a value computed from
    // the other fields.
    bool joined = false;
    std::function<QVariant(const RecordEditor&)> compute;

    // Where the field sits: a group box of the definition ("" the main frame).
    QString group;

    bool written() const { return !joined && !compute; }
};

// A box of fields; with cell captions the fields fill it as a grid, row by
// row (the rooms' price bands by occupancy).
struct EditorGroup {
    QString name;
    QString caption;
    QStringList rowCaptions;
    QStringList columnCaptions;
    // Placed under the box before it rather than beside it.
    bool underPrevious = false;
};

// The text, the typed value and the stored value of a field, one rule per
// kind shared by the form and the grid. Typed values: QString (text, account,
// file, a choice kept as code), qlonglong (integer, a choice kept as
// position), Decimal, bool, QDate.
namespace field_values {

// The typed value of a value read from the database.
QVariant fromStored(const EditorField& field, const QVariant& stored);
// The value to write for a typed value.
QVariant toStored(const EditorField& field, const QVariant& typed, const SqlDialect& dialect);
// The text the form shows ("7,00", "12/12/2026", the choice's entry; YesNo "1"/"0").
QString toText(const EditorField& field, const QVariant& typed);
// The text a grid cell shows (YesNo as "Sì"/"No").
QString toCellText(const EditorField& field, const QVariant& typed);
// The typed value of the form's text; nullopt when the text is not valid for the kind.
std::optional<QVariant> fromText(const EditorField& field, const QString& text);
// How a number field's text reads (Italian amounts; whole numbers for
// Integer fields, within a 32-bit column); the number when it is valid.
input::AmountText readNumber(const EditorField& field, const QString& text, Decimal* number);

} // namespace field_values
} // namespace velmora

Q_DECLARE_METATYPE(velmora::Decimal)
