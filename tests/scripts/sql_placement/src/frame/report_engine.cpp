// Hands the SQL text to db.exec and returns the QSqlQuery it gives back.
QSqlQuery runQuery(Database& db, const QString& sql) {
    return db.exec(sql);
}
