// Creates table risto_categ, with one integer column id, through db.execute.
void createTables(Database& db) {
    db.execute(QStringLiteral("CREATE TABLE risto_categ (id integer)"));
}
