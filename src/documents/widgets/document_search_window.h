#pragma once

#include "frame/main_window_model.h"
#include "frame/widgets/rows_table_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QKeySequence;
class QPushButton;
class QTableView;

namespace velmora {

class DocumentSearchScreen;
class FileOpener;
class FieldBinder;
class MainWindow;
class QtDialogs;
struct RunContext;

// The listed documents as grid rows; the next page is read when the grid
// reaches the end of the rows it has.
class DocumentGridModel : public RowsTableModel {
    Q_OBJECT
public:
    DocumentGridModel(DocumentSearchScreen& screen, RunContext& run, QObject* parent = nullptr);

    // The screen's rows read again, announced before the grid shows them.
    void reset();

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    DocumentSearchScreen& screen_;
    RunContext& run_;
};

// "Elenco Fatture e Ricevute fiscali emesse" over its screen model, a child
// window of the main window.
class DocumentSearchWindow : public QWidget {
    Q_OBJECT
public:
    DocumentSearchWindow(std::unique_ptr<DocumentSearchScreen> screen, RunContext& run,
                         QWidget* parent = nullptr);
    ~DocumentSearchWindow() override;

    DocumentSearchScreen& screen() { return *screen_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The filters and what each is bound to in the screen.
    QWidget* buildFilters();
    QTableView* buildGrid();
    QHBoxLayout* buildTotals();
    QHBoxLayout* buildCommands();
    void bindButton(QPushButton* button, const QString& procName,
                    std::function<void(DocumentSearchScreen&)> action);
    void addKey(const QKeySequence& sequence, QPushButton* button);
    // Runs a command of the screen, then shows its state again.
    void command(const QString& procName, const std::function<void()>& action);
    void showState();
    // The rows and the selection, leaving the filters as they are typed.
    void showList();

    std::unique_ptr<DocumentSearchScreen> screen_;
    RunContext& run_;
    FieldBinder* binder_;
    QComboBox* type_;
    QTableView* grid_;
    DocumentGridModel* model_;
};

namespace commands {
inline const Command kDocuments = QStringLiteral("documents.list");
} // namespace commands

// "Documenti" of the main window opens the list; the references screen is
// registered for the list to open.
// `files` opens the folder of the electronic invoices.
void registerDocumentListScreens(MainWindow& window, QtDialogs& dialogs, RunContext& run,
                                 FileOpener& files);

} // namespace velmora
