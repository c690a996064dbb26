#pragma once

#include <QString>

namespace velmora {

struct RunContext;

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
