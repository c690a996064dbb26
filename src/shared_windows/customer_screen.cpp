/*
 * Defines the customer editor for RecordEditor: its fields, its grid, and the rules hooked into
 * it, over the piacon rows of the customers' master. codeLeft checks the code's length and master
 * prefix, and fieldLeft checks each filled field's shape through misshapen. saveChecks runs
 * codeLeft, requires a company name, then runs fieldLeft on every field in order. completeRow
 * splits the code into master and sub-code before a row is written, and refuseDelete blocks
 * deleting a customer who has documents. The lambdas hold run by reference, so the RunContext must
 * outlive the definition; the master is copied.
 */
#include "shared_windows/customer_screen.h"

#include "frame/dialogs.h"
#include "frame/run_context.h"
#include "shared_windows/customer_store.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// Fields are upper-case unless upper is false. Only PEC and Email pass false here.
EditorField text(const char* column, const char* caption, int size, bool upper = true) {
    EditorField f{QLatin1String(column), QString::fromUtf8(caption)};
    f.maxLength = size;
    f.upperCase = upper;
    return f;
}

// A field's value that is given but not in its shape: the message, else "".
QString misshapen(const RecordEditor& editor, const QString& column) {
    // The value is checked after trimming, and an empty value is always accepted. Columns are
    // compared in lower case, so "partitaIva" and "PEC" reach their checks below. Any column not
    // listed passes.
    const QString value = editor.value(column).trimmed();
    const auto is = [&value](const char* pattern) {
        return QRegularExpression(QLatin1String(pattern)).match(value).hasMatch();
    };
    if (value.isEmpty()) {
        return {};
    }
    const QString c = column.toLower();
    // A 10-digit number such as "1234567890" fails here, and so does any value that contains a
    // letter.
    if (c == QLatin1String("partitaiva") && !is("^\\d{11}$")) {
        return QStringLiteral("La partita IVA deve avere 11 cifre.");
    }
    // Accepted values are either 11 digits or 16 upper-case letters and digits. A 16-character
    // value written in lower case fails this check.
    if (c == QLatin1String("codfisc") && !is("^(\\d{11}|[A-Z0-9]{16})$")) {
        return QStringLiteral("Il codice fiscale deve avere 11 cifre oppure 16 caratteri.");
    }
    if (c == QLatin1String("cap") && !is("^\\d{5}$")) {
        return QStringLiteral("Il CAP deve avere 5 cifre.");
    }
    if (c == QLatin1String("provincia") && !is("^[A-Z]{2}$")) {
        return QStringLiteral("La provincia deve avere 2 lettere.");
    }
    if (c == QLatin1String("codicedestinatario") && !is("^[A-Z0-9]{7}$")) {
        return QStringLiteral("Il codice destinatario deve avere 7 caratteri (lettere e cifre).");
    }
    if (c == QLatin1String("pec") && !is("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$")) {
        return QStringLiteral("Indirizzo PEC non valido.");
    }
    return {};
}

} // namespace

EditorDefinition customerScreen(RunContext& run) {
    EditorDefinition definition;
    definition.title = QStringLiteral("Anagrafica Clienti");
    const QString master = run.parameters.mastrocli;
    definition.source = customers::customerSource(master);
    definition.codeCaption = QStringLiteral("Codice cliente :");
    definition.codeMaxLength = 8;
    definition.fields = {text("RagSoc", "Ragione sociale :", 40),
                         text("Denominazione", "Ragione sociale (seguito) :", 40),
                         text("Indirizzo", "Indirizzo :", 60),
                         text("Cap", "CAP :", 5),
                         text("Citta", "Città :", 30),
                         text("Provincia", "Provincia :", 2),
                         text("partitaIva", "Partita IVA :", 11),
                         text("codfisc", "Codice fiscale :", 16),
                         text("CodiceDestinatario", "Codice destinatario (SdI) :", 7),
                         text("PEC", "Indirizzo PEC :", 100, false),
                         text("Telefono", "Telefono :", 30),
                         text("Email", "E-mail :", 60, false)};
    definition.grid = {{QStringLiteral("rifconto"), QStringLiteral("Codice")},
                       {QStringLiteral("RagSoc"), QStringLiteral("Ragione sociale")},
                       {QStringLiteral("Citta"), QStringLiteral("Città")}};
    const QString title = QStringLiteral("Attenzione!");
    // With master "0101", the code "01010001" passes. "0101001" fails because it has 7 characters,
    // and "02010001" fails because of its prefix.
    definition.rules.codeLeft = [&run, master, title](RecordEditor& editor) {
        const QString code = editor.code();
        if (code.size() != 8 || !code.startsWith(master)) {
            run.dialogs->tell(QStringLiteral("Il codice cliente ha 8 caratteri e comincia con il "
                                             "mastro dei clienti ") +
                                  master,
                              title);
            return false;
        }
        return true;
    };
    definition.rules.fieldLeft = [&run, title](RecordEditor& editor, const QString& column) {
        const QString message = misshapen(editor, column);
        if (message.isEmpty()) {
            return true;
        }
        run.dialogs->tell(message, title);
        return false;
    };
    // The checks run in a fixed order: code, then company name, then each field's shape. The first
    // failure stops the save and moves the focus where needed.
    definition.rules.saveChecks = [&run, title](RecordEditor& editor) {
        if (!editor.codeLeft()) {
            return false;
        }
        if (editor.value(QStringLiteral("RagSoc")).trimmed().isEmpty()) {
            run.dialogs->tell(QStringLiteral("Indicare la ragione sociale del cliente."), title);
            editor.requestFocus(QStringLiteral("RagSoc"));
            return false;
        }
        // Fields are checked in definition order. fieldLeft has already shown the message, so only
        // the focus is moved here.
        for (const EditorField& f : editor.definition().fields) {
            if (!editor.fieldLeft(f.column)) {
                editor.requestFocus(f.column);
                return false;
            }
        }
        return true;
    };
    // The ledger finds an account by its master and sub-code too.
    definition.rules.completeRow = [](RecordEditor& editor, QVariantMap& row) {
        // The split assumes a four-character master. For example, "01010001" becomes Mastro "0101"
        // and Codice "0001".
        row.insert(QStringLiteral("Mastro"), editor.code().left(4));
        row.insert(QStringLiteral("Codice"), editor.code().mid(4));
    };
    // Returning true refuses the delete. A customer is kept when tabfat01 holds any document with
    // its code.
    definition.rules.refuseDelete = [&run, title](RecordEditor& editor) {
        if (customers::hasDocuments(*run.db, editor.code())) {
            run.dialogs->tell(QStringLiteral("Impossibile eliminare! Esistono documenti intestati "
                                             "a questo cliente"),
                              title);
            return true;
        }
        return false;
    };
    return definition;
}

} // namespace velmora
