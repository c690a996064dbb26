#pragma once

#include "documents/document_editor_screen.h"
#include "documents/document_lines.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace velmora {

class FieldBinder;
class QtDialogs;
struct RunContext;

// The document's lines as the grid shows them.
class DocumentLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DocumentLinesModel(const DocumentEditorScreen& screen, QObject* parent = nullptr)
        : QAbstractTableModel(parent), screen_(screen) {
        lines_.reset(screen.lines());
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The screen's lines read again, announced before the grid shows them.
    void reload();

private:
    const DocumentEditorScreen& screen_;
    DocumentLines lines_; // what the grid shows
};

// The VAT breakdown as its grid shows it.
class VatBreakdownModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VatBreakdownModel(const DocumentEditorScreen& screen, QObject* parent = nullptr)
        : QAbstractTableModel(parent), screen_(screen) {
        slots_.reset(screen.totals().breakdown);
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The screen's breakdown read again, announced before the grid shows it.
    void reload();

private:
    const DocumentEditorScreen& screen_;
    VatBreakdownLines slots_; // what the grid shows
};

// "Gestione documenti".
class DocumentEditorWindow : public QDialog {
    Q_OBJECT
public:
    DocumentEditorWindow(DocumentEditorScreen& screen, RunContext& run, QWidget* parent = nullptr);

    QLineEdit* field(DocumentEditorScreen::Field field) const;
    QPushButton* command(const QString& accessibleName) const;
    QLabel* caption(const QString& accessibleName) const { return captions_.value(accessibleName); }
    QTableView* linesView() const { return lines_; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTypeAndSource(QWidget* header, QGridLayout* grid);
    void buildParties(QWidget* header, QGridLayout* grid);
    void buildAmounts(QWidget* header, QGridLayout* grid);
    QWidget* buildPeriod();
    void buildLines(QVBoxLayout* layout);
    QHBoxLayout* buildCommands();
    QHBoxLayout* buildTotals();
    QLineEdit* addField(DocumentEditorScreen::Field f, QString* value, QWidget* parent,
                        int maxLength, int characters, bool amount = false);
    // A value the screen shows, by its accessible name; text empty: set by refresh().
    QLabel* valueLabel(const QString& accessibleName, QWidget* parent,
                       std::function<QString()> text, bool bold = false);
    // A command button: the fields into the model, then the command.
    QPushButton* addCommand(const QString& caption, const std::function<void()>& command,
                            std::function<bool()> enabled);
    DocumentEditorScreen::Field fieldWithFocus() const;
    void refresh();
    // A model command: run guarded, then the window shown again, closed when
    // the screen is done, or the field the screen asks for focused.
    void runCommand(const std::function<void()>& command);

    DocumentEditorScreen& screen_;
    RunContext& run_;
    FieldBinder* binder_ = nullptr;
    QHash<QString, QLabel*> captions_;
    QHash<QString, QLabel*> sourceCaptions_; // the captions beside the source's values
    QList<QPushButton*> commands_;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* payment_ = nullptr;
    QCheckBox* fiscal_ = nullptr;
    QGroupBox* period_ = nullptr;
    QTableView* lines_ = nullptr;
    DocumentLinesModel* linesModel_ = nullptr;
    VatBreakdownModel* vatModel_ = nullptr;
};

// The document editor through the dialogs port.
void registerDocumentEditor(QtDialogs& dialogs, RunContext& run);

} // namespace velmora
