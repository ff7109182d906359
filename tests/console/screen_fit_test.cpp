#include "console/screen_fit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/compact_view.h"
#include "engine/instrument.h"

namespace console {
namespace {

TEST(ScreenFit, RowsTakenCountWrappedLinesAndTheLastLineEnd) {
    struct Case {
        std::string text;
        int columns;
        int rows;
    };
    const Case cases[] = {
        {"", 80, 1},
        {"a\n", 80, 2},  // the cursor ends on the next row
        {"a\nb", 80, 2},
        {std::string(80, '*') + "\r\n", 80, 2},  // exactly the width: no wrap
        {std::string(81, '*') + "\n", 80, 3},
        {std::string(130, '*') + "\n\n", 80, 4},  // an empty line still takes a row
    };
    for (const Case& c : cases) EXPECT_EQ(rows_taken(c.text, c.columns), c.rows) << c.text;
}

TEST(ScreenFit, PrintedTakesWhatStandardOutputGets) {
    EXPECT_EQ(printed([] {
                  std::printf("%d-%s", 7, "x");
                  std::puts("y");
              }),
              "7-xy\n");
}

// The compact line: power, then each step's note ("---" a rest, ">" the step playing), in
// 80 columns for 16 steps.
TEST(ScreenFit, SummaryLineOfABassLine) {
    term::TB303 t;
    t.Power = 1;
    for (int s = 0; s < 16; ++s) t.Notes[s] = 0.0f;
    t.Notes[1] = 110.0f;
    t.Step = 1;
    const std::string line = summary_line(t);
    const std::string head = "   TB303-" + std::to_string(t.id.get()) + " ";
    ASSERT_EQ(line.substr(0, head.size()), head);
    EXPECT_EQ(line.substr(head.size(), 17), "[*]  --->A2  --- ");
    EXPECT_EQ(line.size() - head.size(), 4u + 16 * 4)
        << "16 steps of 4 columns: 79 with ids 0 to 4";
}

}  // namespace
}  // namespace console
