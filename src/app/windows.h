#pragma once

namespace velmora {

class FileOpener;
class MainWindow;
class ProcessLauncher;
class QtDialogs;
struct RunContext;

// Every window of the program: the openers of the main window's commands and
// of the screens and pickers one screen opens over another.
void registerWindows(MainWindow& window, QtDialogs& dialogs, RunContext& run,
                     ProcessLauncher& launcher, FileOpener& files);

} // namespace velmora
