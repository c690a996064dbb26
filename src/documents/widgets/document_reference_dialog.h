#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace velmora {

class DocumentReferenceScreen;
struct RunContext;

// The references of a saved document over their screen model: the reference
// text, the three heading lines and the payment. "Salva" (F12) asks and
// writes; Esc closes without writing.
class DocumentReferenceDialog : public QDialog {
    Q_OBJECT
public:
    // The screen must be loaded already (DocumentReferenceScreen::load()).
    DocumentReferenceDialog(DocumentReferenceScreen& screen, RunContext& run,
                            QWidget* parent = nullptr);

    QLineEdit* referenceField() const { return reference_; }
    QLineEdit* headingField(int line) const { return headings_[line - 1]; }
    QComboBox* paymentField() const { return payment_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();

    DocumentReferenceScreen& screen_;
    RunContext& run_;
    QLineEdit* reference_;
    QLineEdit* headings_[3];
    QComboBox* payment_;
};

} // namespace velmora
