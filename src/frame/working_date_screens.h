#pragma once

#include <QDate>
#include <QString>

namespace velmora {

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

// "Parametri stampa Ricevute": the fiscal register's settings, where the
// receipts are sent from: the driver's command line, the date from which
// documents go to it, the register's port, line parameters, third parameter,
// driver file and how long its answer is awaited.
class ReceiptParametersScreen {
public:
    enum class Field { None, Driver, FromDate, Port, Line, Third, DriverFile, Wait };

    explicit ReceiptParametersScreen(RunContext& run);

    static QString title() { return QStringLiteral("Parametri stampa Ricevute"); }
    QString driver;     // RISTO_DRIVER
    QString fromDate;   // DATAIN_ECR
    QString port;       // PRINTF_COM_V1
    QString line;       // PRINTF_STR_V1
    QString third;      // PRINTF_NUM_V1
    QString driverFile; // BANCHI.FileDriver of the register V1
    QString wait;       // RISTO_DRIVER_ATTESA, seconds; empty: the default

    QString workingYear() const;
    void browse();
    void browseDriverFile();
    void dateFieldLeft();
    // Stores every value, or none: false (the operator told, the field to
    // correct in focus()) when one is not valid.
    bool confirm();
    Field focus() const { return focus_; }

private:
    bool refuse(Field field, const QString& message);

    RunContext& run_;
    Field focus_ = Field::None;
};

} // namespace velmora
