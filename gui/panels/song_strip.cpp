#include "gui/panels/song_strip.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"
#include "gui/panels/panel_list.h"
#include "rack/bank_keys.h"
#include "rack/song_page.h"

namespace {

constexpr float LEFT = 4, TOP = 3, WIDTH = 792, HEIGHT = 119;  // within the band
constexpr float ROW = 14, SMALL_ROW = 9;                       // large_font is 12 pixels
constexpr float INDENT = 8;
constexpr int SECTION_ROWS = 4;                          // sections shown around the cursor
constexpr int TEXT_R = 150, TEXT_G = 255, TEXT_B = 150;  // LCD green, as the name box
constexpr int kEscape = 27;

INSTRUMENT_GUI* bank_panel = nullptr;  // whose bank is shown
std::vector<std::string> drawn;        // the lines of the last drawing; empty: closed
bool drawn_open = false;

// The instruments as the window stacks them, top first: the strip's columns.
std::vector<desk::INSTRUMENT*> rack_list() {
    std::vector<INSTRUMENT_GUI*> stacked(panels.begin(), panels.end());
    std::stable_sort(stacked.begin(), stacked.end(),
                     [](const INSTRUMENT_GUI* a, const INSTRUMENT_GUI* b) { return a->y < b->y; });
    return std::vector<desk::INSTRUMENT*>(stacked.begin(), stacked.end());
}

// Play, the master level, Link, the key reference, the bank keys (on the panel under the
// pointer, whose bank the strip shows) and the keys without a character (the function
// keys) stay the rack's while the strip is open.
bool passes_strip(int ch) {
    return ch <= 0 || ch == 'p' || ch == '{' || ch == '}' || ch == '=' || ch == '?' ||
           desk::is_bank_key(ch);
}

// Position, header, the sections around the cursor, the bank; then the two lines of keys.
std::vector<std::string> shown_lines() {
    std::vector<std::string> out = desk::song_page().lines(rack_list(), SECTION_ROWS);
    // The panel last under the pointer, while it is one of the rack's.
    const bool listed = std::find(panels.begin(), panels.end(), bank_panel) != panels.end();
    INSTRUMENT_GUI* bank = listed ? bank_panel : song_strip_host();
    out.insert(out.end() - 2, bank != nullptr ? desk::bank_line(*bank) : "");
    return out;
}

// The console log shows the song as the strip opens and as an edit leaves it (a move of
// the position alone prints nothing), as it shows clicks and loads.
void print_song(const std::vector<std::string>& now) {
    for (size_t n = 0; n + 2 < now.size(); ++n) std::printf("Song: %s\n", now[n].c_str());
}

void print_song_change(const std::vector<std::string>& before, const std::string& settings) {
    const std::vector<std::string> now = desk::song_page().lines(rack_list());
    if (!std::equal(now.begin() + 1, now.end(), before.begin() + 1, before.end()) ||
        settings != desk::song_settings_text())
        print_song(now);
}

SPRITE& plate() {
    static const std::unique_ptr<SPRITE> p = [] {
        auto s = std::make_unique<SPRITE>("LCD_BACK", 0, 0, 0, 0, 0, 1.0f, 0, 0);
        s->set_instance_name("SONG_STRIP_PLATE");
        return s;
    }();
    return *p;
}

}  // namespace

bool song_strip_open() { return desk::song_page().open(); }

bool song_strip_key(int ch, INSTRUMENT_GUI* bank_of, std::string* said) {
    desk::SongPage& page = desk::song_page();
    if (bank_of != nullptr) bank_panel = bank_of;
    if (ch == desk::kPageKey) {
        page.toggle();
        if (page.open()) print_song(page.lines(rack_list()));
        return true;
    }
    if (!page.open()) return false;
    if (ch == kEscape) return page.close(), true;
    if (passes_strip(ch)) return false;
    const std::vector<std::string> before = page.lines(rack_list());
    const std::string settings = desk::song_settings_text();
    page.key(rack_list(), ch, said);
    print_song_change(before, settings);
    return true;  // the rack's other keys wait until the strip is closed
}

INSTRUMENT_GUI* song_strip_host() {
    INSTRUMENT_GUI* lowest = nullptr;
    for (INSTRUMENT_GUI* p : panels)
        if (lowest == nullptr || p->y > lowest->y) lowest = p;
    return lowest;
}

void draw_song_strip(const INSTRUMENT_GUI& panel) {
    if (!song_strip_open() || &panel != song_strip_host()) return;
    const float left = panel.x + LEFT, top = panel.y + TOP;
    SPRITE& p = plate();
    p.set_position(left + WIDTH / 2, top + HEIGHT / 2, 0);
    p.width = WIDTH / 2;  // a sprite is drawn over x +- width
    p.height = HEIGHT / 2;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 255, 255);
    canvas.picture(p);
    canvas.colour(TEXT_R, TEXT_G, TEXT_B);
    const std::vector<std::string> lines = shown_lines();
    float baseline = top;
    for (size_t n = 0; n < lines.size(); ++n) {
        const bool keys = n + 2 >= lines.size();
        baseline += keys ? SMALL_ROW : ROW;
        canvas.text(keys ? FontSize::Small : FontSize::Large, left + INDENT, WINDOW_ROWS - baseline,
                    lines[n].c_str());
    }
    canvas.colour(255, 255, 255);
}

bool song_strip_changed() {
    const bool open = song_strip_open();
    std::vector<std::string> now = open ? shown_lines() : std::vector<std::string>{};
    if (open == drawn_open && now == drawn) return false;
    drawn_open = open;
    drawn.swap(now);
    return true;
}
