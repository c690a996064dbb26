#pragma once

#include <QDate>
#include <QString>

namespace velmora {

// Opens "Seleziona Giorno"; hands back "date", the day chosen ("dd/mm/yyyy",
// also in PickedText), empty when closed without one.
struct DayPickerRequest {
    static constexpr const char* kScreenName = "Seleziona Giorno";
    bool operator==(const DayPickerRequest&) const = default;
};

struct RunContext;

// "Data operazioni": sets the date the whole program works on.
class WorkingDateScreen {
public:
    explicit WorkingDateScreen(RunContext& run);

    static QString title() { return QStringLiteral("Data operazioni"); }
    const QString& dateText() const { return dateText_; }
    void setDateText(const QString& text) { dateText_ = text; }
    bool okEnabled() const { return okEnabled_; }
    QString workingYear() const;

    // Leaving the field completes the date; false keeps the focus in the field.
    bool fieldLeft();
    // "&Ok": true when the window closes (the date was taken).
    bool ok();

private:
    RunContext& run_;
    QString dateText_;
    bool okEnabled_ = false;
};

// "Seleziona Giorno": hands one day back through PickedText.
class DayPickerScreen {
public:
    explicit DayPickerScreen(RunContext& run) : run_(run) {}
    static QString title() { return QStringLiteral("Seleziona Giorno"); }
    QDate initialDate() const;
    void dayClicked(const QDate& day);
    void close();

private:
    RunContext& run_;
};

} // namespace velmora
