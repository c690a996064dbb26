/*
 * Implements Dialogs for a run with no screen: tell writes "title: message" to standard error and
 * ask returns its default answer. Prompt, pick, openScreen and both file choosers each return an
 * empty or absent value.
 */
#include "admin/console_dialogs.h"

#include <cstdio>

namespace velmora {

// The icon is ignored, and each qPrintable buffer lasts only for this fprintf call.
void ConsoleDialogs::tell(const QString& message, const QString& title, MessageIcon) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
}

bool ConsoleDialogs::ask(const QString&, const QString&, bool defaultYes) {
    return defaultYes;
}

std::optional<QString> ConsoleDialogs::prompt(const QString&, const QString&, const QString&) {
    return std::nullopt;
}

PickResult ConsoleDialogs::pick(const PickRequest&) {
    return {};
}

ScreenResult ConsoleDialogs::openScreen(const ScreenRequest&) {
    return {};
}

QString ConsoleDialogs::chooseFile(const QString&, const QString&, const QString&) {
    return {};
}

QString ConsoleDialogs::chooseFolder(const QString&, const QString&) {
    return {};
}

} // namespace velmora
