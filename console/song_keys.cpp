#include "console/song_keys.h"

#include <string>

#include "console/message_line.h"
#include "rack/bank_keys.h"
#include "rack/song_page.h"

namespace console {

namespace {

// Keys that keep their meaning on the page: play, quit, the selection (the bank shown),
// Link, the master level. The function keys (prefixed) always do.
bool passes_page(int code) {
    return code == 'p' || code == 'x' || code == '\t' || code == '=' || code == '{' || code == '}';
}

// The page's lines besides the sections and the lines under them (bank, tempo, master
// level, a message, a recording): what a terminal's rows leave for the sections.
constexpr int kOtherRows = 10;

KeyHelps helps(const std::vector<term::PatternKeyHelp>& list) {
    KeyHelps out;
    for (const term::PatternKeyHelp& k : list)
        out.push_back({key_name(Key{Key::Plain, k.ch}), k.what});
    return out;
}

}  // namespace

bool song_page_open() { return term::song_page().open(); }

bool song_key(Rack& rack, term::INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    term::SongPage& page = term::song_page();
    if (key.code == term::kPageKey) return page.toggle(), true;
    std::string said;
    if (!term::apply_bank_key(selected, key.code, &said)) {
        if (!page.open() || passes_page(key.code)) return false;
        page.key(rack.list, key.code, &said);
    }
    if (!said.empty()) show_message(said);
    return true;
}

void print_song_page(const Rack& rack, term::INSTRUMENT& selected, int rows, FILE* out) {
    for (const std::string& line : term::song_page().lines(rack.list, rows - kOtherRows))
        std::fprintf(out, "%s\n", line.c_str());
    std::fprintf(out, "%s\n", term::bank_line(selected).c_str());
}

void print_song_lines(term::INSTRUMENT& selected, FILE* out) {
    std::fprintf(out, "%s\n", term::song_position_line().c_str());
    std::fprintf(out, "%s\n", term::bank_line(selected).c_str());
}

KeyHelps bank_key_help() { return helps(term::bank_key_help()); }
KeyHelps song_page_key_help() { return helps(term::song_page_key_help()); }

}  // namespace console
