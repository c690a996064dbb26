/*
 * Shows a run-time error to the operator through Dialogs, choosing what to do by error number. The
 * unreadable-database number ends the program through ProgramEnd after its message. The
 * type-mismatch number returns silently. Every other number shows one message with the source, the
 * description and the procedure name. The DbError overload only unpacks the error's fields into
 * the numeric form.
 */
#include "frame/error_report.h"

#include "frame/database.h"
#include "frame/dialogs.h"

#include <QGuiApplication>

namespace velmora {

void ErrorReport(Dialogs& dialogs, int number, const QString& source, const QString& description,
                 const QString& procName) {
    // Override cursors stack, so each one pushed is popped until none is left and the message is
    // not shown under a wait cursor; this step is skipped when the application is not a GUI one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    switch (number) {
    case DbError::kUnrecognizedDatabase:
        dialogs.tell(
            QStringLiteral("Formato di database non corretto ") +
                QStringLiteral(" eseguire un ripristino del database ( tramite il pulsante "
                               "chiave inglese presente nella finestra di start ) oppure "
                               "contattare l'assistenza tecnica"),
            QStringLiteral("Formato database non valido"), MessageIcon::Information);
        // The exception takes the place of returning, so the caller does not go on with that
        // database unless it catches ProgramEnd.
        throw ProgramEnd{1};
    case DbError::kTypeMismatch:
        return;
    default:
        // Reads 'Errore # <number> generato da <source>', then a carriage return, the description
        // and ' In modulo <procName>'.
        dialogs.tell(QStringLiteral("Errore # ") + QString::number(number) +
                         QStringLiteral(" generato da ") + source + QLatin1Char('\r') +
                         description + QStringLiteral(" In modulo ") + procName,
                     QStringLiteral("Errore"), MessageIcon::Information);
    }
}

void ErrorReport(Dialogs& dialogs, const DbError& error, const QString& procName) {
    ErrorReport(dialogs, error.number(), error.source(), error.description(), procName);
}

} // namespace velmora
