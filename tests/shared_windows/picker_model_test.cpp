/*
 * Tests the base picker's open, choose and cancel cycle through a small subclass. The subclass
 * keeps a "code|description" list beside the base's lines and maps a row to its choice. Opening
 * clears the run context's last pick and marks the lookup open. Choosing or cancelling writes the
 * result back, closes the lookup and clears both lists, the subclass's through the listCleared
 * hook.
 */
#include "frame/run_context.h"
#include "shared_windows/picker_model.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A picker whose lines are "code|description", with a row kept beside each line.
class CodePicker : public PickerModel {
public:
    explicit CodePicker(RunContext& run) : PickerModel(run) {}

    // openLookup() runs before the list is filled. The same list is then kept in rows and given to
    // the base, so row i in choiceAt matches line i.
    void open(const QStringList& lines) {
        openLookup();
        rows = lines;
        setLines(lines);
    }
    QStringList rows;

protected:
    // A line without "|" gives an empty description, because QStringList::value returns an empty
    // string past the end.
    Choice choiceAt(int row) const override {
        const QStringList parts = rows.at(row).split(QLatin1Char('|'));
        return {parts.value(0), parts.value(1)};
    }
    // Called when the base clears its lines, so rows is emptied with them; the tests check both
    // lists after choose and cancel.
    void listCleared() override { rows.clear(); }
};

TEST(PickerModel, OpeningForgetsTheLastChoiceAndChoosingHandsBackTheCurrentLine) {
    RunContext run;
    run.PickedValue = QStringLiteral("stale");
    run.PickedDescription = QStringLiteral("stale");
    CodePicker picker(run);
    picker.open({QStringLiteral("A|ALFA"), QStringLiteral("B|BETA")});
    EXPECT_TRUE(run.LookupOpen);
    EXPECT_FALSE(run.PickedValue.isValid());
    EXPECT_TRUE(run.PickedDescription.isEmpty());
    EXPECT_EQ(picker.currentRow(), 0);

    picker.setCurrentRow(1);
    // Row 1 is "B|BETA", so the pick is code B with description BETA.
    const PickResult picked = picker.choose();
    EXPECT_EQ(picked.value, QStringLiteral("B"));
    EXPECT_EQ(picked.description, QStringLiteral("BETA"));
    EXPECT_EQ(run.PickedValue.toString(), picked.value);
    EXPECT_EQ(run.PickedDescription, picked.description);
    EXPECT_FALSE(run.LookupOpen);
    EXPECT_TRUE(picker.lines().isEmpty());
    EXPECT_TRUE(picker.rows.isEmpty());
    EXPECT_EQ(picker.currentRow(), -1);
}

TEST(PickerModel, NoCurrentLineOrCancellingHandsBackNothing) {
    const struct {
        QStringList lines;
        int current;
        bool cancel;
    } cases[] = {
        {{}, -1, false},
        {{QStringLiteral("A|ALFA")}, -1, false},
        {{QStringLiteral("A|ALFA")}, 1, false}, // past the last line
        {{QStringLiteral("A|ALFA")}, 0, true},
    };
    for (const auto& c : cases) {
        RunContext run;
        CodePicker picker(run);
        picker.open(c.lines);
        picker.setCurrentRow(c.current);
        const PickResult picked = c.cancel ? picker.cancel() : picker.choose();
        EXPECT_TRUE(picked.value.isEmpty()) << c.current;
        EXPECT_TRUE(picked.description.isEmpty());
        EXPECT_TRUE(run.PickedValue.toString().isEmpty());
        EXPECT_TRUE(run.PickedDescription.isEmpty());
        EXPECT_FALSE(run.LookupOpen);
        EXPECT_TRUE(picker.lines().isEmpty());
        EXPECT_TRUE(picker.rows.isEmpty());
    }
}

} // namespace
} // namespace velmora
