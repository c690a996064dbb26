#pragma once

#include <QString>
#include <functional>

namespace velmora {

class Dialogs;
class FileOpener;

// Writes a file named `name` into the export folder (made when missing)
// through `write`, which returns why it failed ("" when done); tells the
// operator how it went ("Fatto! - Creato file ...") and opens the file made.
void exportFile(Dialogs& dialogs, FileOpener& opener, const QString& name,
                const std::function<QString(const QString& path)>& write);

} // namespace velmora
