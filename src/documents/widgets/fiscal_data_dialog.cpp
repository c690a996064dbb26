/*
 * Builds a modal dialog whose form edits the text fields of a FiscalDataScreen, each line edit
 * bound through a FieldBinder to one QString member of the screen and tagged with that field's id.
 * The folder button and the confirm button call into the screen, and cancel simply rejects.
 * registerFiscalData adds a main-window opener that, on each call, creates a new screen and dialog
 * on one stack frame and runs the dialog modally inside safely().
 */
#include "documents/widgets/fiscal_data_dialog.h"

#include "documents/einvoice/fiscal_data_screen.h"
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

// The button lambdas capture the screen by reference, so the screen must outlive the dialog;
// registerFiscalData keeps both in the same scope.
FiscalDataDialog::FiscalDataDialog(FiscalDataScreen& screen, QWidget* parent) : QDialog(parent) {
    using Field = FiscalDataScreen::Field;
    SetWindowTitle(this, FiscalDataScreen::title());
    // The checks run on "&Conferma": a field left half-typed is no fault yet.
    auto* binder = new FieldBinder(this, [](const std::function<void()>& command) { command(); });
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // `characters` sets the minimum width in 'x' advances, e.g. 13 for the VAT number. With a
    // widget beside it the edit takes the spare room (stretch 1). Without one it is capped at that
    // width plus two average characters, and a stretch keeps it to the left. The edit is returned
    // so the caller can adjust the folder field.
    const auto addRow = [&](Field field, const QString& caption, QString* value, int characters,
                            QWidget* beside = nullptr) {
        auto* edit = new QLineEdit(this);
        // Every field accepts at most 40 characters, whatever width it is given.
        edit->setMaxLength(40);
        const int width = edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * characters;
        edit->setMinimumWidth(width);
        auto* label = new QLabel(caption, this);
        labelField(label, edit);
        auto* row = new QHBoxLayout;
        if (beside != nullptr) {
            row->addWidget(edit, 1);
            row->addWidget(beside);
        } else {
            edit->setMaximumWidth(width + 2 * edit->fontMetrics().averageCharWidth());
            row->addWidget(edit);
            row->addStretch();
        }
        form->addRow(label, row);
        // The id ties the edit to the screen's Field value, so the confirmation below can focus
        // the field the screen names.
        binder->text(edit, value).id(field);
        return edit;
    };
    addRow(Field::VatNumber, QStringLiteral("Partita IVA:"), &screen.vatNumber, 13);
    addRow(Field::TaxCode, QStringLiteral("Codice fiscale:"), &screen.taxCode, 18);
    addRow(Field::Name, QStringLiteral("Denominazione:"), &screen.name, 42);
    addRow(Field::Regime, QStringLiteral("Regime fiscale (RF01..RF19):"), &screen.regime, 6);
    addRow(Field::Street, QStringLiteral("Indirizzo:"), &screen.street, 42);
    addRow(Field::Postcode, QStringLiteral("CAP:"), &screen.postcode, 7);
    addRow(Field::Town, QStringLiteral("Comune:"), &screen.town, 32);
    addRow(Field::Province, QStringLiteral("Provincia:"), &screen.province, 4);
    addRow(Field::Transmitter, QStringLiteral("Id trasmittente (vuoto: la partita IVA):"),
           &screen.transmitter, 18);
    // Created first because addRow places it beside the folder edit.
    auto* browse = commandButton(QStringLiteral("Car&tella..."), this);
    QLineEdit* folder =
        addRow(Field::Folder, QStringLiteral("Cartella dei file:"), &screen.folder, 42, browse);
    // The placeholder shows the screen's default folder while the field is empty.
    folder->setPlaceholderText(screen.defaultFolder());
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* confirm = commandButton(QStringLiteral("&Conferma"), this);
    auto* cancel = commandButton(QStringLiteral("Annulla"), this);
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);

    binder->command(browse, [&screen] { screen.chooseFolder(); });
    // Confirm runs screen.confirm(), and screen.focus() tells the binder which Field to focus,
    // matched against the ids set in addRow.
    binder->confirmation<FiscalDataScreen::Field>(
        this, confirm, [&screen] { return screen.confirm(); },
        [&screen] { return screen.focus(); });
    // Cancel does not call the screen, so anything typed stays only in the screen's strings, which
    // are dropped with it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called after every binding is set up, so it covers all the fields.
    binder->show();
    // The size is fixed before centring, so the window is centred at its final size.
    adjustSize();
    CenterWindow(this);
}

void registerFiscalData(MainWindow& window, RunContext& run) {
    window.registerOpener(commands::kFiscalData, [&run](MainWindow& w) {
        // The label passed to safely() names the screen to it; the dialog runs only inside that
        // call.
        safely(run, QStringLiteral("DatiFatturaElettronica"), [&] {
            FiscalDataScreen screen(run);
            FiscalDataDialog dialog(screen, &w);
            dialog.exec();
        });
    });
}

} // namespace velmora
