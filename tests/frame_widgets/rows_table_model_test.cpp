/*
 * Exercises RowsTableModel, a table model built from header captions. setRows replaces all rows,
 * given either as a list or as a count with a per-row callback. appendRows adds rows after the
 * existing ones. data() answers the display, accessibility, tooltip, colour, font and alignment
 * roles from each Row's settings and from the per-column alignment. A test::ResetCheck attached to
 * the model tallies the reset notifications that each test expects.
 */
#include "frame/widgets/rows_table_model.h"
#include "support/model_reset_check.h"

#include <QFont>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Row = RowsTableModel::Row;

// Collects the display text of every column of one row, so a whole row can be compared at once.
QStringList shown(const RowsTableModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
        cells << model.index(row, column).data().toString();
    }
    return cells;
}

// Rows read from a source that changes between readings, then replaced
// whole, then emptied: every reset is announced while the grid still shows
// the rows it had, and shows the source as it was read.
TEST(RowsTableModel, ResetsBeforeShowingTheRowsOfANewReading) {
    RowsTableModel model({QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    test::ResetCheck check(&model);
    QList<QStringList> source;
    const auto read = [&] {
        // This is the count-and-callback form of setRows; the callback maps a row index to the
        // source row at that index.
        model.setRows(static_cast<int>(source.size()),
                      [&](int row) { return Row{source.at(row)}; });
    };
    const struct {
        QList<QStringList> rows;
    } readings[] = {
        {{{QStringLiteral("P01"), QStringLiteral("Spaghetti")}}},
        {{{QStringLiteral("S01"), QStringLiteral("Tagliata")},
          {QStringLiteral("D01"), QStringLiteral("Tiramisu")}}},
        {{}},
    };
    // The third reading is empty, so the last read leaves the model with no rows.
    for (const auto& reading : readings) {
        source = reading.rows;
        read();
        ASSERT_EQ(model.rowCount(), reading.rows.size());
        for (int row = 0; row < reading.rows.size(); ++row) {
            EXPECT_EQ(shown(model, row), reading.rows.at(row));
        }
    }
    model.setRows({Row{{QStringLiteral("B01"), QStringLiteral("Birra")}}});
    EXPECT_EQ(shown(model, 0), QStringList({QStringLiteral("B01"), QStringLiteral("Birra")}));
    // Four resets: the three readings, the empty one included, and the list replacement at the
    // end.
    EXPECT_EQ(check.resets(), 4);
    EXPECT_EQ(check.changedResets(), 4);
    EXPECT_EQ(check.changedEarly(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Descrizione"));
}

// Rows added after those shown are announced as inserted, not as a reset,
// and the rows already shown keep their cells.
TEST(RowsTableModel, AppendsAfterTheRowsShown) {
    RowsTableModel model({QStringLiteral("Numero")});
    test::ResetCheck check(&model);
    model.setRows({Row{{QStringLiteral("1")}}});
    QList<QPair<int, int>> inserted; // first and last row of each insertion
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&](const QModelIndex&, int first, int last) {
                         inserted.append({first, last});
                     });
    model.appendRows({Row{{QStringLiteral("2")}}, Row{{QStringLiteral("3")}}});
    // Both appended rows arrive in one insertion, covering rows 1 to 2 after the single existing
    // row 0.
    EXPECT_EQ(inserted, (QList<QPair<int, int>>{{1, 2}}));
    model.appendRows({});
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.index(row, 0).data().toString(), QString::number(row + 1));
    }
    // Only the first setRows resets the model; neither append does, the empty one included.
    EXPECT_EQ(check.resets(), 1);
}

// What each role gives for a plain row and for one that stands out.
TEST(RowsTableModel, RolesFollowTheRowAndItsColumn) {
    RowsTableModel model({QStringLiteral("Tipo"), QStringLiteral("Totale")});
    // Only column 1 is aligned right; the other columns keep the left, vertically centred default
    // checked below.
    model.alignColumns({1}, Qt::AlignRight | Qt::AlignVCenter);
    Row standing({QStringLiteral("F"), QStringLiteral("1.234,50")});
    standing.foreground = QColor(90, 90, 90);
    standing.background = QColor(255, 244, 200);
    standing.bold = true;
    model.setRows({Row({QStringLiteral("R"), QStringLiteral("12,00")}), standing});
    // An invalid QVariant marks a role for which the model gives no value.
    const QVariant none;
    const struct {
        int row;
        int column;
        int role;
        QVariant expected;
    } cases[] = {
        {0, 0, Qt::DisplayRole, QStringLiteral("R")},
        {1, 1, Qt::AccessibleTextRole, QStringLiteral("1.234,50")},
        {1, 1, Qt::ToolTipRole, none},
        {0, 0, Qt::ForegroundRole, none},
        {0, 0, Qt::BackgroundRole, none},
        {1, 0, Qt::ForegroundRole, QColor(90, 90, 90)},
        {1, 1, Qt::BackgroundRole, QColor(255, 244, 200)},
        {0, 1, Qt::FontRole, none},
        {0, 2, Qt::DisplayRole, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " role " << c.role);
        const QVariant value = model.data(model.index(c.row, c.column), c.role);
        // Validity is compared first, so a value given where none is expected fails even though no
        // value is compared.
        EXPECT_EQ(value.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(value, c.expected);
        }
    }
    // The standing row's bold flag shows up as a bold font in the font role.
    EXPECT_TRUE(model.index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    const auto alignment = [&](int column) {
        return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(alignment(0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(1), Qt::AlignRight | Qt::AlignVCenter);

    // With tooltips on, the tooltip repeats the cell's text, where before it gave no value.
    model.setToolTips(true);
    EXPECT_EQ(model.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("1.234,50"));
}

} // namespace
} // namespace velmora
