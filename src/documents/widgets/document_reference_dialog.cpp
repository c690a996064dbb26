/*
 * Edits the reference text, the three heading lines and the payment choice of a saved document,
 * all held by a DocumentReferenceScreen that is loaded before the dialog is built. The constructor
 * copies the screen's values into the widgets. save() copies the widgets back, runs the screen's
 * own save through safely() under the screen's title, and accepts the dialog only when that save
 * returns true; otherwise the dialog stays open with the user's input. The Salva button and F12
 * both reach save(), while Annulla rejects without writing anything.
 */
#include "documents/widgets/document_reference_dialog.h"

#include "documents/document_reference_screen.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

DocumentReferenceDialog::DocumentReferenceDialog(DocumentReferenceScreen& screen, RunContext& run,
                                                 QWidget* parent)
    : QDialog(parent), screen_(screen), run_(run) {
    SetWindowTitle(this, DocumentReferenceScreen::title());
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(screen.caption(), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto* form = new QFormLayout;
    reference_ = lineEdit(this, DocumentReferenceScreen::kReferenceLength,
                          DocumentReferenceScreen::kReferenceLength);
    reference_->setText(screen.reference);
    form->addRow(captionFor(QStringLiteral("Riferimento:"), reference_, this), reference_);
    // The texts and captions are paired by index, so headings_[0] holds heading1;
    // headingField(line) relies on this order when it subtracts one.
    const QString* texts[3] = {&screen.heading1, &screen.heading2, &screen.heading3};
    const QString captions[3] = {QStringLiteral("Intestatario:"), QStringLiteral("Indirizzo:"),
                                 QStringLiteral("Città e Cod.Fiscale:")};
    for (int i = 0; i < 3; ++i) {
        headings_[i] = lineEdit(this, DocumentReferenceScreen::kHeadingLength, 50);
        headings_[i]->setText(*texts[i]);
        form->addRow(captionFor(captions[i], headings_[i], this), headings_[i]);
    }
    payment_ = new QComboBox(this);
    payment_->addItems(screen.payments());
    payment_->setCurrentIndex(screen.paymentIndex);
    form->addRow(captionFor(QStringLiteral("Pagamento:"), payment_, this), payment_);
    layout->addLayout(form);

    auto* commands = new QHBoxLayout;
    auto* save = commandButton(QStringLiteral("&Salva [F12]"), this);
    auto* cancel = commandButton(QStringLiteral("&Annulla [ESC]"), this);
    commands->addStretch();
    commands->addWidget(save);
    commands->addWidget(cancel);
    layout->addLayout(commands);

    connect(save, &QPushButton::clicked, this, &DocumentReferenceDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    reference_->setFocus();
    CenterWindow(this);
}

void DocumentReferenceDialog::save() {
    // Every widget is written back before the save, so the screen checks and stores exactly what
    // is on screen.
    screen_.reference = reference_->text();
    screen_.heading1 = headings_[0]->text();
    screen_.heading2 = headings_[1]->text();
    screen_.heading3 = headings_[2]->text();
    screen_.paymentIndex = payment_->currentIndex();
    // saved starts false, so the dialog is accepted only when the screen's save actually runs and
    // returns true.
    bool saved = false;
    safely(run_, DocumentReferenceScreen::title(), [&] { saved = screen_.save(); });
    if (saved) {
        accept();
    }
}

void DocumentReferenceDialog::keyPressEvent(QKeyEvent* event) {
    // F12 is taken here before QDialog sees it; every other key, Esc included, goes on to
    // QDialog's handling.
    if (event->key() == Qt::Key_F12) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace velmora
