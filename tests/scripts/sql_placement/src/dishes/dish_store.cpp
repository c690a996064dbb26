// A store holds the statements of its tables.
void removeDish(Database& db, const QString& code) {
    db.execute(QStringLiteral("DELETE FROM articoli WHERE codart = ?"), {code});
}
