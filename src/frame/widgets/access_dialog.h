#pragma once

#include "frame/access.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora {

class Dialogs;

// The access screen: the password, and for the technician another database.
class AccessDialog : public QDialog {
    Q_OBJECT
public:
    AccessDialog(AccessScreen& screen, Dialogs& dialogs, QWidget* parent = nullptr);
    // Shows the screen and returns what it hands on.
    AccessScreen::Result ask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void browse();

    AccessScreen& screen_;
    Dialogs& dialogs_;
    QLineEdit* password_;
    QWidget* databaseGroup_;
    QLineEdit* databasePath_;
};

} // namespace velmora
