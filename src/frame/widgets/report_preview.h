#pragma once

#include "frame/report/report_engine.h"

class QWidget;

namespace velmora {

// The preview window of the printed reports: pages as they will print, the
// print command (with the system's printer dialog) and "Salva PDF".
class ReportPreview : public ReportViewer {
public:
    explicit ReportPreview(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool preview(const RenderedReport& report) override;

private:
    QWidget* parent_;
};

} // namespace velmora
