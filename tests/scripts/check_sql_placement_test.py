#!/usr/bin/env python3
"""The SQL placement check on a small tree: it reports the statements and the
Database calls of a screen model, line by line, and nothing in a store, in
schema code, in the report engine, in comments or in calls that are no
statement (QDialog::exec(), QProcess::execute)."""

import pathlib
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
script = here.parent.parent / "scripts" / "check-sql-placement"

expected = """\
SQL fuori dal codice dei dati (store, schema, database):
src/dishes/dish_screen.cpp:9: Database call: .selectRows(
src/dishes/dish_screen.cpp:9: SQL text: SELECT codice, descrizione FROM
src/dishes/dish_screen.cpp:10: SQL text: select codart from
src/dishes/dish_screen.cpp:12: Database call: ->execute(
src/dishes/dish_screen.cpp:16: SQL text: DELETE FROM
src/dishes/dish_screen.cpp:17: SQL text: UPDATE SET
src/dishes/dish_screen.cpp:18: SQL text: CREATE TABLE
src/dishes/dish_screen.cpp:19: Database call: .insertRecord(
"""

run = subprocess.run([sys.executable, str(script), str(here / "sql_placement")],
                     capture_output=True, text=True)
failures = []
if run.returncode != 1:
    failures.append(f"exit code {run.returncode}, expected 1")
if run.stdout != expected:
    failures.append("output:\n" + run.stdout + run.stderr + "expected:\n" + expected)
print("\n".join(failures) if failures else "ok")
sys.exit(1 if failures else 0)
