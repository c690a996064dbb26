/*
 * Maps document type codes to their kind and to labels for choosing them. kindOf reads only the
 * first letter. kindOfReference finds the type inside a stored reference and hands it to kindOf.
 * typeLabels looks each type up in tipodoc through documentType and formats it with typeLabel.
 */
#include "frame/document_types_store.h"

#include "frame/database.h"

#include <QSqlRecord>

namespace velmora::documents {

DocumentKind kindOf(const QString& type) {
    const QString t = type.trimmed().toUpper();
    // Blanks are trimmed and case is ignored, so ' f1' is an invoice; an empty code is Other.
    if (t.startsWith(QLatin1Char('R'))) {
        return DocumentKind::Receipt;
    }
    if (t.startsWith(QLatin1Char('F'))) {
        return DocumentKind::Invoice;
    }
    if (t.startsWith(QLatin1Char('O'))) {
        return DocumentKind::ServiceNote;
    }
    return DocumentKind::Other;
}

DocumentKind kindOfReference(const QString& reference) {
    bool isYear = false;
    reference.left(4).toInt(&isYear);
    // The first four characters must read as a number and at least two more must follow:
    // '2026O100012' gives 'O1', a service note, while 'PRECONTO' fails the year test and is Other.
    return reference.size() >= 6 && isYear ? kindOf(reference.mid(4, 2)) : DocumentKind::Other;
}

std::optional<DocumentType> documentType(Database& db, const QString& type) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT descrizione, suffisso FROM tipodoc WHERE codice = ?"), {type});
    if (!row) {
        return std::nullopt;
    }
    return DocumentType{row->value(0).toString(), row->value(1).toString()};
}

QString typeLabel(const QString& type, const QString& description) {
    const QString shown = description.trimmed();
    // A blank description shows the bare code, so 'F1' with '  ' gives 'F1'.
    return shown.isEmpty() ? type : type + QStringLiteral(" - ") + shown;
}

QStringList typeLabels(Database& db, const QStringList& types) {
    QStringList out;
    for (const QString& type : types) {
        const auto described = documentType(db, type);
        // An unknown type still gets a label: its bare code.
        out.append(typeLabel(type, described ? described->description : QString()));
    }
    return out;
}

} // namespace velmora::documents
