#include "gui/panels/key_page.h"

#include <algorithm>
#include <cstdio>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"

namespace {

// Geometry, in window pixels from the owner panel's reference point: the page covers the
// panel's band, two columns of lines under a title line.
constexpr float PAGE_LEFT = 6, PAGE_TOP = 4, PAGE_WIDTH = 788, PAGE_HEIGHT = 117;
constexpr float ROW = 13;  // text line height (large_font is 12 pixels)
constexpr float INDENT = 8;
constexpr float COLUMN_WIDTH = 390;
constexpr float KEYS_WIDTH = 140;  // the keys, then what they do in the small font
constexpr int ROWS = 7;            // lines per column, under the title
constexpr int COLUMNS = 2;
constexpr int PER_PAGE = ROWS * COLUMNS;
constexpr int TEXT_R = 150, TEXT_G = 255, TEXT_B = 150;  // LCD green, as the name box

float baseline(float top, int row) { return top + ROW * static_cast<float>(row + 1); }

}  // namespace

KeyPage& key_page() {
    static KeyPage page;
    return page;
}

void KeyPage::open(INSTRUMENT_GUI& owner, std::vector<KeyLine> lines) {
    owner_ = &owner;
    lines_ = std::move(lines);
    page_ = 0;
    print();
}

bool KeyPage::next_page() {
    if (!is_open()) return false;
    if (++page_ >= pages()) {
        close();
        return false;
    }
    print();
    return true;
}

int KeyPage::pages() const {
    return std::max(1, static_cast<int>((lines_.size() + PER_PAGE - 1) / PER_PAGE));
}

std::vector<KeyLine> KeyPage::shown() const {
    const size_t first = static_cast<size_t>(page_) * PER_PAGE;
    const size_t last = std::min(lines_.size(), first + PER_PAGE);
    if (!is_open() || first >= last) return {};
    return {lines_.begin() + static_cast<std::ptrdiff_t>(first),
            lines_.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::string KeyPage::heading() const {
    return "KEYS " + std::to_string(page_ + 1) + "/" + std::to_string(pages()) +
           "   ? next page   Esc closes   (pattern keys: the panel under the pointer)";
}

void KeyPage::print() const {
    std::printf("%s\n", heading().c_str());
    for (const KeyLine& l : shown()) std::printf("  %-16s %s\n", l.keys.c_str(), l.what.c_str());
    std::fflush(stdout);
}

void KeyPage::draw() {
    if (!is_open()) return;
    const float left = owner_->x + PAGE_LEFT, top = owner_->y + PAGE_TOP;
    if (!plate_) plate_ = std::make_unique<SPRITE>("LCD_BACK", 0, 0, 0, 0, 0, 1.0f, 0, 0);
    plate_->set_position(left + PAGE_WIDTH / 2, top + PAGE_HEIGHT / 2, 0);
    plate_->width = PAGE_WIDTH / 2;  // a sprite is drawn over x +- width
    plate_->height = PAGE_HEIGHT / 2;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 255, 255);
    canvas.picture(*plate_);
    canvas.colour(TEXT_R, TEXT_G, TEXT_B);
    canvas.text(FontSize::Large, left + INDENT, WINDOW_ROWS - baseline(top, 0), heading().c_str());
    const std::vector<KeyLine> lines = shown();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float x = left + INDENT + COLUMN_WIDTH * static_cast<float>(i / ROWS);
        const float y = WINDOW_ROWS - baseline(top, 1 + static_cast<int>(i % ROWS));
        canvas.text(FontSize::Large, x, y, lines[i].keys.c_str());
        canvas.text(FontSize::Small, x + KEYS_WIDTH, y, lines[i].what.c_str());
    }
    canvas.colour(255, 255, 255);
}
