#pragma once

#include "frame/dialogs.h"

namespace velmora {

class Database;

namespace bench {

// A tiny operator for benchmarks: nothing is ever asked, no screen opens.
class SilentDialogs : public Dialogs {
public:
    void tell(const QString&, const QString&, MessageIcon) override {}
    bool ask(const QString&, const QString&, bool defaultYes) override { return defaultYes; }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    PickResult pick(const PickRequest&) override { return {}; }
    ScreenResult openScreen(const ScreenRequest&) override { return {}; }
};

// Fills a database that has the program's schema with `dishes` dishes spread
// over a dozen categories, half of them on the menu, in one transaction.
void addDishes(Database& db, int dishes);

} // namespace bench
} // namespace velmora
