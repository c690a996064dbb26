#pragma once

#include "documents/document_editor_screen.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class QtDialogs;
struct RunContext;

// The document's lines as the grid shows them.
class DocumentLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DocumentLinesModel(const DocumentEditorScreen& screen, QObject* parent = nullptr)
        : QAbstractTableModel(parent), screen_(screen), lines_(screen.lines()) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The screen's lines read again, announced before the grid shows them.
    void reload();

private:
    const DocumentEditorScreen& screen_;
    QList<documents::WorkLine> lines_; // what the grid shows
};

// The VAT breakdown as its grid shows it.
class VatBreakdownModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VatBreakdownModel(const DocumentEditorScreen& screen, QObject* parent = nullptr)
        : QAbstractTableModel(parent), screen_(screen), slots_(screen.totals().breakdown) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The screen's breakdown read again, announced before the grid shows it.
    void reload();

private:
    const DocumentEditorScreen& screen_;
    QList<documents::VatSlot> slots_; // what the grid shows
};

// "Gestione documenti".
class DocumentEditorWindow : public QDialog {
    Q_OBJECT
public:
    DocumentEditorWindow(DocumentEditorScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* field(DocumentEditorScreen::Field field) const { return fields_.value(field); }
    QPushButton* command(const QString& accessibleName) const;
    QLabel* caption(const QString& accessibleName) const { return captions_.value(accessibleName); }
    QTableView* linesView() const { return lines_; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addField(DocumentEditorScreen::Field f, QWidget* parent, int maxLength,
                        int characters, bool amount = false);
    QLabel* valueLabel(const QString& accessibleName, QWidget* parent, bool bold = false);
    QPushButton* addCommand(const QString& caption, const std::function<void()>& action);
    DocumentEditorScreen::Field fieldWithFocus() const;
    void readWidgets();
    void refresh();
    void act(const std::function<void()>& action);

    DocumentEditorScreen& screen_;
    RunContext& run_;
    QHash<DocumentEditorScreen::Field, QLineEdit*> fields_;
    QHash<QString, QLabel*> captions_;
    QHash<QString, QLabel*> sourceCaptions_; // the captions beside the source's values
    QList<QPushButton*> commands_;
    QComboBox* type_ = nullptr;
    QLineEdit* time_ = nullptr;
    QComboBox* payment_ = nullptr;
    QLineEdit* heading_[3] = {};
    QLineEdit* description_ = nullptr;
    QCheckBox* inserting_ = nullptr;
    QCheckBox* manual_ = nullptr;
    QCheckBox* secondary_ = nullptr;
    QCheckBox* fiscal_ = nullptr;
    QCheckBox* halfPortion_ = nullptr;
    QLineEdit* lineDescription_ = nullptr;
    QGroupBox* period_ = nullptr;
    QLabel* coversCaption_ = nullptr;
    QTableView* lines_ = nullptr;
    DocumentLinesModel* linesModel_ = nullptr;
    VatBreakdownModel* vatModel_ = nullptr;
};

// The document editor through the dialogs port.
void registerDocumentEditor(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
