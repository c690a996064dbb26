// A screen model with statements of its own: SELECT codice FROM risto_categ
// in a comment is no statement.
/* Nor is DELETE FROM articoli in a block comment. */
#include "dishes/dish_screen.h"

void DishScreen::load(Database& db, QDialog& dialog) {
    dialog.exec();
    QApplication::exec();
    rows_ = db.selectRows(QStringLiteral("SELECT codice, descrizione FROM risto_categ"));
    const QString sql = QStringLiteral("select codart ") +
                        QStringLiteral("from articoli WHERE codart = ?");
    run_.db->execute(sql, {code_});
    run_.dialogs->tell(QStringLiteral("Aggiorna il listino, poi seleziona il piatto"),
                       QStringLiteral("Attenzione"));
    const char quote = '"';
    const QString remove = "DELETE FROM articoli WHERE codart = ?";
    const QString update = QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET a = ?");
    const QString create = R"sql(CREATE TABLE "x" (a int))sql";
    db.insertRecord(QStringLiteral("articoli"), values_);
    QProcess::execute(program_, arguments_);
}
