#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace velmora {

class EditorGridModel;
class RecordEditor;
struct EditorField;
struct RunContext;

// The one view of every maintenance screen: navigator, the fields of the
// screen's frame and groups, an optional grid, the commands of the pattern
// and the screen's own.
class RecordEditorView : public QDialog {
    Q_OBJECT
public:
    RecordEditorView(RecordEditor& editor, QWidget* parent = nullptr);

    // A field above the form that acts when it is left (a jump to a row).
    QLineEdit* addTopField(const QString& caption, std::function<void(const QString&)> action);
    // Shows the model again after a command changed it.
    void refresh();

    QLineEdit* codeField() const { return code_; }
    QWidget* fieldWidget(const QString& column) const { return fields_.value(column.toLower()); }
    QPushButton* command(const QString& caption) const;
    QTableView* grid() const { return grid_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildFields(QGroupBox* frame);
    QWidget* buildField(const EditorField& f, QWidget* owner);
    void buildCommands(QHBoxLayout* row);
    void run(const std::function<void()>& action);
    void readWidgets();
    bool validateLeaving(QObject* watched);
    void showFields();
    void focusRequested();
    void selectCurrentRow();
    static void showChoice(QComboBox* combo, const EditorField& f, const QString& text);

    RecordEditor& editor_;
    RunContext& runContext_;
    QLineEdit* code_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QLabel* navigatorLabel_ = nullptr;
    QList<QPushButton*> navigatorButtons_;
    QTableView* grid_ = nullptr;
    EditorGridModel* gridModel_ = nullptr;
    QHash<QString, QWidget*> fields_;      // by lower-case column
    QHash<QString, QLabel*> descriptions_; // by lower-case column
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* exit_ = nullptr;
    QVBoxLayout* topRows_ = nullptr;
    QList<QPair<QPushButton*, int>> screenCommands_; // with their place in the definition
    bool validating_ = false;
};

} // namespace velmora
