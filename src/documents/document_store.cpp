#include "documents/document_store.h"

#include "frame/database.h"

#include <QSqlRecord>

namespace velmora::documents {

std::optional<DocumentTypePrinting> typePrinting(Database& db, const QString& type) {
    const auto row = db.selectRow(
        QStringLiteral("SELECT Nomereport, FINCato2, StampaDiretta FROM Tipodoc WHERE codice = ?"),
        {type});
    if (!row) {
        return std::nullopt;
    }
    DocumentTypePrinting out;
    out.layout = row->value(0).toString();
    out.secondaryLayout = row->value(1).toString();
    out.direct = !row->isNull(2) && row->value(2).toBool();
    return out;
}

} // namespace velmora::documents
