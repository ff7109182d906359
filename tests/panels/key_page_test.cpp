// The window's key reference page: every line on exactly one page, in order, pages of
// fourteen lines, and the page closed by the "?" after the last one.
#include "gui/panels/key_page.h"

#include <string>
#include <vector>

#include "gui/panels/tb808_gui.h"
#include "panel_fixture.h"

namespace {

TEST(KeyPage, EveryLineOnOnePageInOrderThenClosed) {
    enter_source_tree();
    TB808_GUI panel("808_1", 0, 0, 0);
    const struct {
        int lines, pages;
    } cases[] = {{0, 1}, {1, 1}, {14, 1}, {15, 2}, {28, 2}, {29, 3}};
    for (const auto& c : cases) {
        std::vector<KeyLine> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back({std::to_string(i), "what"});
        KeyPage page;
        page.open(panel, lines);
        EXPECT_EQ(page.pages(), c.pages) << c.lines;
        std::vector<KeyLine> seen;
        int turns = 0;
        do {
            EXPECT_EQ(page.owner(), &panel);
            for (const KeyLine& l : page.shown()) seen.push_back(l);
            ++turns;
        } while (page.next_page());
        EXPECT_EQ(turns, c.pages) << c.lines;
        EXPECT_FALSE(page.is_open()) << c.lines;
        ASSERT_EQ(seen.size(), lines.size()) << c.lines;
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].keys, lines[i].keys);
    }
}

}  // namespace
