#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace velmora {

class RecordEditor;
struct RunContext;

// The one view of every maintenance screen: navigator, the fields of the
// screen's frame, an optional grid, and the commands of the pattern.
class RecordEditorView : public QDialog {
    Q_OBJECT
public:
    RecordEditorView(RecordEditor& editor, QWidget* parent = nullptr);

    // A screen's own command, placed before "&Uscita".
    QPushButton* addCommand(const QString& caption, std::function<void()> action);
    // A field above the form that acts when it is left (a jump to a row).
    QLineEdit* addTopField(const QString& caption, std::function<void(const QString&)> action);
    // Shows the model again after a command changed it.
    void refresh();
    // Reads the rows again (after a command added some).
    void reload();

    QLineEdit* codeField() const { return code_; }
    QWidget* fieldWidget(const QString& column) const { return fields_.value(column.toLower()); }
    QPushButton* command(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildFields(QGroupBox* frame);
    void buildCommands(QHBoxLayout* row);
    void run(const std::function<void()>& action);
    void readWidgets();
    bool validateLeaving(QObject* watched);
    void showFields();
    void focusRequested();

    RecordEditor& editor_;
    RunContext& runContext_;
    QLineEdit* code_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QLabel* navigatorLabel_ = nullptr;
    QList<QPushButton*> navigatorButtons_;
    QTableWidget* grid_ = nullptr;
    QHash<QString, QWidget*> fields_;          // by lower-case column
    QHash<QString, QLabel*> descriptions_;     // by lower-case column
    QHash<QString, QPushButton*> pickButtons_; // by lower-case column
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* exit_ = nullptr;
    QHBoxLayout* commandRow_ = nullptr;
    QVBoxLayout* topRows_ = nullptr;
    QList<QPushButton*> extraCommands_;
    bool validating_ = false;
};

} // namespace velmora
