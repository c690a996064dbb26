/*
 * Builds a modal dialog that edits the receipt-printing parameters of a ReceiptParametersScreen,
 * each line edit bound through a FieldBinder to one QString member of the screen. The starting
 * date gets a date binding that is given the screen's working year, and every other field is plain
 * text. Two lookup buttons and the confirm button call into the screen, and cancel simply rejects.
 * registerReceiptParameters adds a main-window opener that creates a new screen and dialog on each
 * call and runs the dialog modally inside safely(), so the screen outlives the lambdas that
 * capture it by reference.
 */
#include "documents/widgets/receipt_parameters_dialog.h"

#include "documents/receipt_parameters_screen.h"
#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/main_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

ReceiptParametersDialog::ReceiptParametersDialog(ReceiptParametersScreen& screen, QWidget* parent)
    : QDialog(parent) {
    using Field = ReceiptParametersScreen::Field;
    SetWindowTitle(this, ReceiptParametersScreen::title());
    // No field has a rule of its own when left: the commands read the fields and show them.
    auto* binder = new FieldBinder(this, [](const std::function<void()>& command) { command(); });
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A path: room for about sixty characters; a parameter: for about twenty.
    const auto addRow = [&](Field field, const QString& caption, QString* value, int characters,
                            QPushButton* browse = nullptr) {
        // Unlike the fiscal data dialog, no maximum length is set, so paths of any length fit.
        auto* edit = new QLineEdit(this);
        // The width counts 'x' advances, e.g. 60 for the driver path and 5 for the port.
        const int width = edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * characters;
        edit->setMinimumWidth(width);
        auto* label = new QLabel(caption, this);
        labelField(label, edit);
        auto* row = new QHBoxLayout;
        // A field with a lookup button takes the spare width (stretch 1), and the button sits to
        // its right.
        if (browse != nullptr) {
            row->addWidget(edit, 1);
            row->addWidget(browse);
        } else {
            // A date, a port or a number of seconds: a field as wide as what it holds.
            edit->setMaximumWidth(width + 2 * edit->fontMetrics().averageCharWidth());
            row->addWidget(edit);
            row->addStretch();
        }
        form->addRow(label, row);
        // Only the starting date is bound as a date. The working year is passed as a callback
        // rather than a value, so the binder asks the screen each time it needs it.
        if (field == Field::FromDate) {
            binder->date(edit, value, [&screen] { return screen.workingYear(); }).id(field);
        } else {
            binder->text(edit, value).id(field);
        }
    };
    // Created before the Driver row so addRow can place it beside the driver path.
    auto* browse = lookupButton(QStringLiteral("Sfoglia"), this);
    addRow(Field::Driver, QStringLiteral("Driver di stampa ricevute:"), &screen.driver, 60, browse);
    addRow(Field::FromDate,
           QStringLiteral("Attiva la stampa sul driver per i documenti successivi al :"),
           &screen.fromDate, 12);
    addRow(Field::Port, QStringLiteral("Porta del registratore (COM):"), &screen.port, 5);
    addRow(Field::Line, QStringLiteral("Parametri di linea:"), &screen.line, 20);
    addRow(Field::Third, QStringLiteral("Terzo parametro:"), &screen.third, 20);
    // A second lookup button, placed beside the driver file field.
    auto* browseFile = lookupButton(QStringLiteral("Sfoglia file driver"), this);
    addRow(Field::DriverFile, QStringLiteral("File driver del registratore:"), &screen.driverFile,
           60, browseFile);
    addRow(Field::Wait, QStringLiteral("Attesa della risposta (secondi, vuoto = 60):"),
           &screen.wait, 6);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* confirm = commandButton(QStringLiteral("&Conferma"), this);
    auto* cancel = commandButton(QStringLiteral("Annulla"), this);
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);

    // Each lookup button runs its screen command through the binder, which was built to run
    // commands directly.
    binder->command(browse, [&screen] { screen.browse(); });
    binder->command(browseFile, [&screen] { screen.browseDriverFile(); });
    // Confirm runs screen.confirm(), and screen.focus() names the Field to focus, matched against
    // the ids given in addRow.
    binder->confirmation<ReceiptParametersScreen::Field>(
        this, confirm, [&screen] { return screen.confirm(); },
        [&screen] { return screen.focus(); });
    // Cancel does not call the screen, so edits are lost along with the screen.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called only after every field and command is bound.
    binder->show();
    // The size is fixed before centring, so the window is centred at its final size.
    adjustSize();
    CenterWindow(this);
}

void registerReceiptParameters(MainWindow& window, RunContext& run) {
    window.registerOpener(commands::kReceiptParameters, [&run](MainWindow& w) {
        // The label names this screen to safely(); the dialog runs only inside that call.
        safely(run, QStringLiteral("ParametriRicevute"), [&] {
            ReceiptParametersScreen screen(run);
            ReceiptParametersDialog dialog(screen, &w);
            dialog.exec();
        });
    });
}

} // namespace velmora
