#include "rack/song_page.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/transport/tempo.h"
#include "rack/song_access.h"

namespace SYNTH_NS {

namespace {

constexpr int kBarsColumn = 0, kTempoColumn = 1, kFirstInstrument = 2;

using List = std::vector<INSTRUMENT*>;
using Act = void (*)(SongPage&, const List&, std::string*);
struct PageKey {
    int ch;
    Act act;
    const char* what;
};

int at(const SongPage& page) { return page.cursor().section; }

void loop_edge(const SongPage& page, bool first) {
    LoopView loop = song_loop();
    if (!loop.on) loop.first = loop.last = at(page);
    (first ? loop.first : loop.last) = at(page);
    if (loop.first > loop.last) std::swap(loop.first, loop.last);
    loop.on = true;
    set_song_loop(loop);
}

void switch_loop(const SongPage& page) {
    LoopView loop = song_loop();
    if (!loop.on && loop.first == loop.last) loop.first = loop.last = at(page);
    loop.on = !loop.on;
    set_song_loop(loop);
}

// A section inserted or copied is the one to edit next.
template <typename Add>
void add_section(SongPage& page, Add add) {
    const int was = song_sections();
    add(at(page));
    if (song_sections() > was) page.move(1, 0);
}

// A moved section is followed.
void move_section(SongPage& page, int by) {
    song_move(at(page), at(page) + by);
    page.move(by, 0);
}

void say_undo(bool done, const char* what, std::string* said) {
    if (!done) *said = std::string("Nothing to ") + what + " in the song";
}

const PageKey kPageKeys[] = {
    {'k', [](SongPage& p, const List&, std::string*) { p.move(-1, 0); }, "the section above"},
    {'j', [](SongPage& p, const List&, std::string*) { p.move(1, 0); }, "the section below"},
    {'h', [](SongPage& p, const List&, std::string*) { p.move(0, -1); },
     "the column to the left (bars, tempo, each instrument)"},
    {'l', [](SongPage& p, const List&, std::string*) { p.move(0, 1); }, "the column to the right"},
    {'+', [](SongPage& p, const List& l, std::string*) { p.change(l, 1); },
     "the value under the cursor up: a bar, 1 BPM, the next pattern"},
    {'-', [](SongPage& p, const List& l, std::string*) { p.change(l, -1); },
     "the value down (below pattern 1: silent; below 20 BPM: the tempo playing)"},
    {'0', [](SongPage& p, const List& l, std::string*) { p.change(l, 0); },
     "the instrument silent in the section (the tempo: the one playing)"},
    {'i',
     [](SongPage& p, const List&, std::string*) {
         add_section(p, [](int s) { song_insert(s + 1); });
     },
     "insert a section of 4 bars, all silent, after the cursor"},
    {'d', [](SongPage& p, const List&, std::string*) { song_remove(at(p)); },
     "delete the section (the last one stays)"},
    {'c', [](SongPage& p, const List&, std::string*) { add_section(p, song_duplicate); },
     "duplicate the section after it"},
    {'K', [](SongPage& p, const List&, std::string*) { move_section(p, -1); },
     "move the section up"},
    {'J', [](SongPage& p, const List&, std::string*) { move_section(p, 1); },
     "move the section down"},
    {'[', [](SongPage& p, const List&, std::string*) { loop_edge(p, true); },
     "loop from this section (to itself, or to the loop's end)"},
    {']', [](SongPage& p, const List&, std::string*) { loop_edge(p, false); },
     "loop to this section"},
    {'L', [](SongPage& p, const List&, std::string*) { switch_loop(p); }, "loop on / off"},
    {'g', [](SongPage& p, const List&, std::string*) { song_play_from(at(p)); },
     "play from this section's first bar"},
    {'s', [](SongPage&, const List&, std::string*) { set_song_mode(!song_mode()); },
     "song mode (the sections in turn) / pattern mode (the patterns loop)"},
    {'B', [](SongPage&, const List&, std::string* s) { say_undo(song_undo(), "undo", s); },
     "undo the last song edit"},
    {'N', [](SongPage&, const List&, std::string* s) { say_undo(song_redo(), "redo", s); }, "redo"},
};

// Instruments built outside a rack (tests, tools) may carry other ids: they play nothing.
bool in_rack(int id) { return id >= 0 && id < synth::kRackSize; }

int columns(const std::vector<INSTRUMENT*>& list) {
    return kFirstInstrument + static_cast<int>(list.size());
}

// A pattern moves through the bank's slots; silent sits below the first.
int next_pattern(INSTRUMENT& instrument, int pattern, int by) {
    const int slots = bank_slots(instrument);
    return std::clamp(pattern + by, kSilent, slots - 1);
}

// Tempo 0 plays on at the tempo of the section before; the first step up starts from the
// tempo playing now.
int next_tempo(int tempo, int by) {
    if (tempo == 0) return by > 0 ? synth::bounded_tempo(BPM) : 0;
    const int to = tempo + by;
    if (to < synth::kTempoLow) return 0;
    return std::min(to, synth::kTempoHigh);
}

std::string cell(int value, bool under_cursor) {
    char text[16];
    if (value == kSilent)
        std::snprintf(text, sizeof text, "-");
    else
        std::snprintf(text, sizeof text, "%d", value);
    char out[24];
    std::snprintf(out, sizeof out, under_cursor ? "[%s]" : " %s ", text);
    return out;
}

}  // namespace

SongPage& song_page() {
    static SongPage page;
    return page;
}

void SongPage::keep_inside(const std::vector<INSTRUMENT*>& list) {
    cursor_.section = std::clamp(cursor_.section, 0, std::max(song_sections() - 1, 0));
    cursor_.column = std::clamp(cursor_.column, 0, columns(list) - 1);
}

void SongPage::change(const std::vector<INSTRUMENT*>& list, int by) {
    const SectionView s = song_section(cursor_.section);
    if (cursor_.column == kBarsColumn) {
        song_set_bars(cursor_.section, std::clamp(s.bars + by, 1, kMostBars));
    } else if (cursor_.column == kTempoColumn) {
        song_set_tempo(cursor_.section, by == 0 ? 0 : next_tempo(s.tempo, by));
    } else {
        INSTRUMENT& i = *list[static_cast<size_t>(cursor_.column - kFirstInstrument)];
        const int id = i.id.get();
        song_set_pattern(cursor_.section, id,
                         by == 0 || !in_rack(id) ? kSilent : next_pattern(i, s.pattern[id], by));
    }
}

bool SongPage::key(const std::vector<INSTRUMENT*>& list, int ch, std::string* said) {
    if (!open_ || list.empty()) return false;
    const PageKey* row = std::find_if(std::begin(kPageKeys), std::end(kPageKeys),
                                      [ch](const PageKey& k) { return k.ch == ch; });
    if (row == std::end(kPageKeys)) return false;
    row->act(*this, list, said);
    keep_inside(list);
    return true;
}

std::vector<std::string> SongPage::lines(const std::vector<INSTRUMENT*>& list,
                                         int most_sections) const {
    std::vector<std::string> out;
    out.push_back(song_position_line());
    std::string head = "   SECTION  BARS  TEMPO ";
    for (const INSTRUMENT* i : list) {
        char name[96];
        std::snprintf(name, sizeof name, " %7s-%d", i->kind_name, i->id.get());
        head += name;
    }
    out.push_back(head);
    const PositionView now = song_position();
    const LoopView loop = song_loop();
    const int shown = std::clamp(most_sections, 1, std::max(song_sections(), 1));
    const int first = std::clamp(cursor_.section - shown / 2, 0, song_sections() - shown);
    for (int n = first; n < first + shown && n < song_sections(); ++n) {
        const SectionView s = song_section(n);
        const bool here = n == cursor_.section;
        const bool looped = loop.on && n >= loop.first && n <= loop.last;
        char lead[32];
        std::snprintf(lead, sizeof lead, "%s%c%6d  ", here ? "-->" : "   ",
                      now.section == n ? '>'
                      : looped         ? 'L'
                                       : ' ',
                      n + 1);
        std::string line = lead;
        char value[40];
        std::snprintf(value, sizeof value, "%5s %6s ",
                      cell(s.bars, here && cursor_.column == 0).c_str(),
                      s.tempo == 0 ? (here && cursor_.column == 1 ? "[---]" : " ---")
                                   : cell(s.tempo, here && cursor_.column == 1).c_str());
        line += value;
        for (size_t c = 0; c < list.size(); ++c) {
            const int id = list[c]->id.get();
            const int p = in_rack(id) ? s.pattern[id] : kSilent;
            const bool under = here && cursor_.column == kFirstInstrument + static_cast<int>(c);
            std::snprintf(value, sizeof value, " %9s",
                          cell(p == kSilent ? kSilent : p + 1, under).c_str());
            line += value;
        }
        out.push_back(line);
    }
    out.push_back("j k section  h l column  + - 0 value  i d c J K insert delete copy move");
    out.push_back("[ ] L loop  g play from here  s song/pattern  B N undo redo  # back");
    return out;
}

std::string song_settings_text() {
    std::string text = song_mode() ? "song mode" : "pattern mode";
    const LoopView loop = song_loop();
    if (loop.on)
        text += "   loop " + std::to_string(loop.first + 1) + "-" + std::to_string(loop.last + 1);
    return text;
}

std::string song_position_line() {
    const PositionView p = song_position();
    const int sections = song_sections();
    const SectionView s = song_section(std::clamp(p.section, 0, std::max(sections - 1, 0)));
    char line[96];
    std::snprintf(line, sizeof line, "SONG section %d/%d bar %d/%d beat %d   ", p.section + 1,
                  sections, p.bar + 1, s.bars, p.beat + 1);
    return line + song_settings_text();
}

const std::vector<PatternKeyHelp>& song_page_key_help() {
    static const std::vector<PatternKeyHelp> list = [] {
        std::vector<PatternKeyHelp> l{{kPageKey, "the song page open / closed"}};
        for (const PageKey& k : kPageKeys) l.push_back({k.ch, k.what});
        return l;
    }();
    return list;
}

}  // namespace SYNTH_NS
