#pragma once

#include "frame/dialogs.h"

namespace velmora::bench {

// The operator of a benchmark: nothing is ever shown, every question takes its default.
class SilentDialogs : public Dialogs {
public:
    void tell(const QString&, const QString&, MessageIcon) override {}
    bool ask(const QString&, const QString&, bool defaultYes) override { return defaultYes; }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    PickResult pick(const PickRequest&) override { return {}; }
    ScreenResult openScreen(const ScreenRequest&) override { return {}; }
};

} // namespace velmora::bench
