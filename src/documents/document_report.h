#pragma once

#include "frame/report/report_engine.h"

#include <QString>

namespace velmora {

struct RunContext;

// Printing a saved sales document with the layout of its type.
namespace document_report {

// The layout file name of a document type: Tipodoc.Nomereport, or FINCato2
// when the secondary report is asked for. "" when the type names none.
QString layoutName(Database& db, const QString& type, bool secondary);

// The request that prints one document: its type's layout from InstallDir,
// the main database as data file, the selection {TABFAT01.Rifdoc}='<ref>'.
ReportRequest request(const RunContext& run, const QString& layout, const QString& rifdoc);

// Prints the document of the reference (year, type, number). A reference of
// 10 characters or fewer prints nothing; a type without a layout name gives
// "Nome report inconsistente ", a missing layout file "il file <path>non esiste".
// Types marked StampaDiretta go straight to the printer. Returns whether
// something was printed or shown.
bool print(RunContext& run, const QString& rifdoc, bool secondary, ReportViewer* viewer);

} // namespace document_report
} // namespace velmora
