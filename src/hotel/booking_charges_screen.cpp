/*
 * Defines the record editor for one booking's extra charges, and what it hands back when it
 * closes. chargedStay first settles the stay's days, from the texts the booking screen passes or
 * else from the stored booking. bookingChargesScreen then builds the fields, the grid and the
 * rules. The added and codeLeft rules share one CodeLeft through a shared pointer, so an article
 * is looked up only when the code really changes. The shown total and the total stored by
 * completeRow both come from lineTotal, so the screen and the saved row agree.
 */
#include "hotel/booking_charges_screen.h"

#include "dishes/article_store.h"
#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "hotel/booking_store.h"

#include <memory>

namespace velmora {

namespace {

const QString kDate = QStringLiteral("Data");
const QString kCode = QStringLiteral("Codart");
const QString kDescription = QStringLiteral("Desart");
const QString kQuantity = QStringLiteral("Quantita");
const QString kPrice = QStringLiteral("Importo");
const QString kTotal = QStringLiteral("Totale");
const QString kBill = QStringLiteral("IdConto");
const QString kDayFormat = QStringLiteral("dd/MM/yyyy");

// Trims first, then accepts only the dd/MM/yyyy shape. Any other text gives an invalid QDate,
// which callers test with isValid.
QDate dayOf(const QString& text) {
    return QDate::fromString(text.trimmed(), kDayFormat);
}

// A number field's value, when its text reads as a number within its range.
std::optional<Decimal> numberIn(const RecordEditor& editor, const QString& column) {
    const EditorField* f = editor.field(column);
    Decimal number;
    const QString text = editor.value(column).trimmed();
    if (text.isEmpty()) {
        return Decimal();
    }
    if (f == nullptr || field_values::readNumber(*f, text, &number) != input::AmountText::Valid ||
        (f->ranged && (number < f->minimum || number > f->maximum))) {
        return std::nullopt;
    }
    return number;
}

// Quantity × unit price; nothing while either is not a valid number.
std::optional<Decimal> lineTotal(const RecordEditor& editor) {
    const auto quantity = numberIn(editor, kQuantity);
    const auto price = numberIn(editor, kPrice);
    // Either operand missing gives no total, so the Totale field shows empty and completeRow
    // stores zero.
    if (!quantity || !price) {
        return std::nullopt;
    }
    // A product that overflows Decimal is treated like invalid input; saveChecks then refuses it
    // on the quantity field.
    try {
        return *quantity * *price;
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
}

// The range is symmetric, so negative amounts are accepted down to -largest.
EditorField amount(const QString& column, const QString& caption, const Decimal& largest) {
    EditorField f{column, caption, FieldKind::Decimal};
    f.ranged = true;
    f.minimum = -largest;
    f.maximum = largest;
    return f;
}

// A read-only field whose value comes only from the compute function; upperCase is off so the
// computed text keeps its case.
EditorField shown(const QString& column, const QString& caption, FieldKind kind,
                  std::function<QVariant(const RecordEditor&)> value) {
    EditorField f{column, caption, kind};
    f.readOnly = true;
    f.upperCase = false;
    f.compute = std::move(value);
    return f;
}

// The code last left in the code field, for the row being added or edited:
// the article is looked up only when the code changed.
struct CodeLeft {
    // The row the remembered code belongs to: the editor's key when editing, or minus the number
    // of additions when adding, so two successive new rows never share a key.
    QVariant row;
    QString code;
    int additions = 0;
};

} // namespace

// When either text fails to read as a date, both days are taken from the stored booking. If the
// booking is gone as well, the days stay invalid and saveChecks refuses every charge date.
ChargedStay chargedStay(RunContext& run, const BookingChargesRequest& request) {
    ChargedStay stay;
    stay.bookingId = request.booking;
    stay.heading = request.heading;
    stay.arrival = dayOf(request.arrival.trimmed());
    stay.departure = dayOf(request.departure.trimmed());
    if (!stay.arrival.isValid() || !stay.departure.isValid()) {
        if (const auto booking = bookings::read(*run.db, request.booking)) {
            stay.arrival = booking->datainizio;
            stay.departure = booking->departure();
        }
    }
    return stay;
}

EditorDefinition bookingChargesScreen(RunContext& run, const ChargedStay& stay) {
    EditorDefinition d;
    d.title = QStringLiteral("Addebiti Prenotazione");
    // trimmed drops the trailing space left when the heading is empty.
    d.frameCaption = (QStringLiteral("Addebiti prenotazione Id: ") +
                      QString::number(stay.bookingId) + QLatin1Char(' ') + stay.heading)
                         .trimmed();
    d.source = bookings::chargesSource(stay.bookingId);
    d.codeCaption = QStringLiteral("Codice:");
    d.codeMaxLength = 20;
    d.deleteCaption = QStringLiteral("&Cancella");
    // "&Trova" goes to the first charge of an article chosen in the dish search.
    d.findPicker = PickerKind::DishSearch;

    EditorField date{kDate, QStringLiteral("Data:"), FieldKind::Date};
    EditorField description{kDescription, QStringLiteral("Descrizione:")};
    description.maxLength = 60;
    // Within what an amount keeps exact on every engine, products included.
    EditorField quantityField = amount(kQuantity, QStringLiteral("Quantità:"), Decimal(9999));
    EditorField priceField = amount(kPrice, QStringLiteral("Importo:"), Decimal(9999999));
    EditorField total = shown(kTotal, QStringLiteral("Totale:"), FieldKind::Decimal,
                              [](const RecordEditor& editor) -> QVariant {
                                  const auto t = lineTotal(editor);
                                  return t ? QVariant::fromValue(*t) : QVariant();
                              });
    EditorField bill = shown(kBill, QStringLiteral("Conto ristorante:"), FieldKind::Integer,
                             [](const RecordEditor& editor) -> QVariant {
                                 return qlonglong(editor.storedValue(kBill).toLongLong());
                             });
    // Copied out of stay so the lambda keeps its own value.
    const int bookingId = stay.bookingId;
    EditorField booking = shown(
        QStringLiteral("id_prenotazione"), QStringLiteral("Prenotazione n.:"), FieldKind::Integer,
        [bookingId](const RecordEditor&) -> QVariant { return qlonglong(bookingId); });
    EditorField arrival =
        shown(QStringLiteral("arrivo"), QStringLiteral("Arrivo:"), FieldKind::Date,
              [day = stay.arrival](const RecordEditor&) -> QVariant { return day; });
    EditorField departure =
        shown(QStringLiteral("partenza"), QStringLiteral("Partenza:"), FieldKind::Date,
              [day = stay.departure](const RecordEditor&) -> QVariant { return day; });
    d.fields = {date, description, quantityField, priceField, total,
                bill, booking,     arrival,       departure};

    d.grid = {{kDate, QStringLiteral("Data")},
              {kCode, QStringLiteral("Codice")},
              {kDescription, QStringLiteral("Descrizione")},
              {kQuantity, QStringLiteral("Quantità")},
              {kPrice, QStringLiteral("Importo")},
              {kTotal, QStringLiteral("Totale")},
              {kBill, QStringLiteral("Conto ristorante")}};

    // Shared by the added and codeLeft rules, which both run on the same editor.
    auto left = std::make_shared<CodeLeft>();
    Database* db = run.db;
    d.rules.added = [left](RecordEditor& editor) {
        // Each addition gets a new negative row key in codeLeft, so a code left on a new row is
        // compared with nothing stored.
        ++left->additions;
        if (editor.value(kDescription).isEmpty()) {
            editor.setValue(kDescription, QStringLiteral(" "));
        }
    };
    // A known article fills the description and its first list price.
    d.rules.codeLeft = [left, db](RecordEditor& editor) {
        // For example, the first added row is -1 and editing the row with key 42 gives 42. On a
        // switch of row the remembered code is reset to the stored one, so leaving an existing
        // charge's untouched code does not overwrite its description and price.
        const QVariant row = editor.state() == RecordEditor::State::Adding
                                 ? QVariant(-left->additions)
                                 : editor.currentKey();
        if (row != left->row) {
            left->row = row;
            left->code = editor.storedValue(kCode).toString();
        }
        const QString code = editor.code().trimmed();
        // The comparison ignores case, so changing "abc" to "ABC" does not trigger a lookup.
        const bool changed = code.compare(left->code.trimmed(), Qt::CaseInsensitive) != 0;
        left->code = code;
        if (code.isEmpty() || !changed) {
            return true;
        }
        // An unknown code leaves the description and price as typed. The description is cut to the
        // field's 60 characters, and the first list price is formatted with two decimals. The rule
        // always returns true, so no code is refused here.
        if (const auto article = articles::lookup(*db, code)) {
            editor.setValue(kDescription, article->Desart.left(60));
            editor.setValue(kPrice, input::formatNumber(article->prezzo[0], 2));
        }
        return true;
    };
    d.pickCode = [](RecordEditor& editor) {
        return editor.run()
            .dialogs->pick(PickRequest(PickerKind::DishSearch, editor.code().trimmed()))
            .value;
    };
    // The checks only move the focus, the last failing one winning; only a
    // day outside the stay is told.
    d.rules.saveChecks = [stay](RecordEditor& editor) {
        bool valid = true;
        // Records a failure and moves the focus; later failures take the focus from earlier ones.
        auto fails = [&](const QString& column) {
            editor.requestFocus(column);
            valid = false;
        };
        const QString day = editor.value(kDate).trimmed();
        if (day.size() != 10 || !dayOf(day).isValid()) {
            fails(kDate);
        }
        const auto quantity = numberIn(editor, kQuantity);
        const auto unitPrice = numberIn(editor, kPrice);
        if (!quantity) {
            fails(kQuantity);
        }
        if (!unitPrice) {
            fails(kPrice);
        }
        if (editor.code().trimmed().isEmpty()) {
            // The code lives in the source's own code column, not in one of the fields.
            fails(editor.definition().source.codeColumn);
        }
        // Quantity and price must be both zero or both non-zero. For example, 0 × 5 fails on
        // quantity, 2 × 0 fails on price, and 0 × 0 passes.
        if (quantity && unitPrice) {
            if (quantity->isZero() && !unitPrice->isZero()) {
                fails(kQuantity);
            }
            if (!quantity->isZero() && unitPrice->isZero()) {
                fails(kPrice);
            }
            // Catches a product that overflows, even though both operands are within range.
            if (!lineTotal(editor)) {
                fails(kQuantity);
            }
        }
        if (!valid) {
            return false;
        }
        const QDate charged = dayOf(day);
        // The bounds are inclusive: with arrival 01/06 and departure 05/06, a charge on 05/06 is
        // accepted and one on 06/06 is refused.
        if (!stay.arrival.isValid() || !stay.departure.isValid() || charged < stay.arrival ||
            charged > stay.departure) {
            editor.run().dialogs->tell(
                QStringLiteral("Data non compatibile con periodo occupazione camera"),
                QStringLiteral("Attenzione!"));
            editor.requestFocus(kDate);
            return false;
        }
        return true;
    };
    d.rules.completeRow = [](RecordEditor& editor, QVariantMap& row) {
        // Stores the computed total with the row; zero when it cannot be computed.
        row.insert(kTotal, lineTotal(editor).value_or(Decimal()).toVariant());
    };
    return d;
}

// The total is read from the database when the screen closes, so it reflects only rows actually
// saved.
ScreenResult bookingChargesClosed(RunContext& run, int bookingId) {
    return ScreenResult{true,
                        {{QStringLiteral("total"),
                          QVariant::fromValue(bookings::chargesTotal(*run.db, bookingId))}}};
}

} // namespace velmora
