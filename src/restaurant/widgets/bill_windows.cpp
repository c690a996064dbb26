/*
 * Adapts the bill's BillLines to a Qt table model and provides the functions that open the bill
 * windows. The model sets itself as the listener of lines_ while it lives and reads rows, cell
 * text, alignment and headings straight from BillLines. openBillOpening and openBill build a
 * screen and a modal dialog inside safely under a procedure name. registerBillScreens maps each
 * request type to one of these flows and reports the outcome as a ScreenResult carrying an "id".
 */
#include "restaurant/widgets/bill_windows.h"

#include "frame/input_rules.h"
#include "frame/run_context.h"
#include "frame/widgets/field_rules.h"
#include "frame/widgets/frame_screens.h"
#include "frame/widgets/qt_dialogs.h"
#include "restaurant/bill_screen.h"
#include "restaurant/bill_split_screen.h"
#include "restaurant/booking_picker_screen.h"
#include "restaurant/open_bill_screen.h"
#include "restaurant/widgets/bill_print_box.h"
#include "restaurant/widgets/bill_split_dialog.h"
#include "restaurant/widgets/booking_picker_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Procedure names handed to safely for the opening flow and the bill-management flow.
const QString kOpenProc = QStringLiteral("ApriConto");
const QString kBillProc = QStringLiteral("GestioneConto");

} // namespace

// ---- BillLinesModel

BillLinesModel::BillLinesModel(BillLines& lines, QObject* parent)
    : QAbstractTableModel(parent), lines_(lines) {
    // The model registers as listener so the lines can reach it; the destructor clears this so
    // lines_ is not left pointing at a destroyed model.
    lines_.setListener(this);
}

BillLinesModel::~BillLinesModel() {
    lines_.setListener(nullptr);
}

int BillLinesModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : lines_.count();
}

int BillLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BillLines::kColumns;
}

QVariant BillLinesModel::data(const QModelIndex& index, int role) const {
    // Rows past the current count yield an empty value, so an index that has become stale does not
    // read out of range.
    if (!index.isValid() || index.row() >= lines_.count()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return lines_.cellText(index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (BillLines::rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant BillLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only in-range horizontal display headings come from BillLines; everything else, including
    // vertical headers, falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < BillLines::kColumns) {
        return BillLines::headings().at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- Opening the windows

int openBillOpening(RunContext& run, const QString& hall, QWidget* parent, const QString& table) {
    // id stays 0 unless the dialog is accepted, and callers treat 0 as nothing opened.
    int id = 0;
    safely(run, kOpenProc, [&] {
        OpenBillScreen screen(run, hall);
        // An empty table name leaves the screen's own table choice untouched.
        if (!table.isEmpty()) {
            screen.presetTable(table);
        }
        OpenBillDialog dialog(screen, run, parent);
        if (dialog.exec() == QDialog::Accepted) {
            id = screen.newId();
        }
    });
    return id;
}

void openBill(RunContext& run, const QString& id, QWidget* parent) {
    safely(run, kBillProc, [&] {
        BillScreen screen(run);
        // If the bill cannot be opened, no window is shown.
        if (!screen.open(id)) {
            return;
        }
        BillWindow window(screen, run, parent);
        window.exec();
    });
}

void registerBillScreens(QtDialogs& dialogs, RunContext& run) {
    dialogs.registerScreen<OpenBillRequest>(
        [&run](const OpenBillRequest& request, QWidget* parent) {
            const int id = openBillOpening(run, request.hall, parent, request.table);
            // Success is id > 0, so a cancelled opening reports failure with id 0.
            return ScreenResult{id > 0, {{QStringLiteral("id"), id}}};
        });
    dialogs.registerScreen<BookingPickerRequest>(
        [&run](const BookingPickerRequest& request, QWidget* parent) {
            BookingPickerScreen screen(run);
            if (!screen.load(request.date)) {
                return ScreenResult{};
            }
            BookingPickerDialog dialog(screen, parent);
            // A pick counts only if the dialog is accepted and its id is positive; otherwise the
            // result carries id 0.
            const bool chosen = dialog.exec() == QDialog::Accepted && dialog.chosen() > 0;
            return ScreenResult{chosen, {{QStringLiteral("id"), chosen ? dialog.chosen() : 0}}};
        });
    dialogs.registerScreen<BillSplitRequest>(
        [&run](const BillSplitRequest& request, QWidget* parent) {
            int made = 0;
            safely(run, QStringLiteral("DividiConto"), [&] {
                BillSplitScreen screen(run);
                if (!screen.open(request.id)) {
                    return;
                }
                BillSplitDialog dialog(screen, run, parent);
                if (dialog.exec() == QDialog::Accepted) {
                    made = screen.newId();
                }
            });
            return ScreenResult{made > 0, {{QStringLiteral("id"), made}}};
        });
    dialogs.registerScreen<BillRequest>([&run](const BillRequest& request, QWidget* parent) {
        openBill(run, QString::number(request.id), parent);
        // The numeric request id is turned into text for openBill, and the result always reports
        // success with no data.
        return ScreenResult{true, {}};
    });
}

} // namespace velmora
