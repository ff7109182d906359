// synthterm's key reference against the key map: every key that does something to a
// fresh rack is listed, and the page, the manual page and the README list the same keys.
#include "console/key_reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "console/compose_keys.h"
#include "console/key_map.h"
#include "console/screen_fit.h"
#include "console/song_keys.h"
#include "console/tracker_keys.h"
#include "engine/compose/pattern_edits.h"
#include "pages.h"
#include "rack/midi/recording.h"

namespace console {
namespace {

using namespace term;

// The keys of a reference line: "b / n" is b and n, "space" a blank, "Tab" a tab.
std::set<std::string> keys_of(std::string keys) {
    std::set<std::string> out;
    for (size_t at; (at = keys.find(" / ")) != std::string::npos;) keys.replace(at, 3, " ");
    std::istringstream words(keys);
    for (std::string w; words >> w;) out.insert(w == "space" ? " " : w == "Tab" ? "\t" : w);
    return out;
}

// Listed for this kind: in a section of every instrument or in the kind's own.
bool listed(const std::string& key, const char* kind) {
    for (const KeySection& s : key_reference()) {
        const bool own = s.title == kind;
        const bool every = s.title != "TB808" && s.title != "TB303" && s.title != "OSC";
        if ((own || every) && [&] {
                for (const KeyHelp& k : s.keys)
                    if (keys_of(k.keys).count(key) != 0) return true;
                return false;
            }())
            return true;
    }
    return false;
}

std::string record_of(INSTRUMENT& i) {
    FILE* f = std::tmpfile();
    i.save_state(f);
    std::string bytes(static_cast<size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(&bytes[0], 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

// What a key can change: the selected instrument's record and arm switch, the selection,
// the running flag, the console's modes and the generator's settings.
std::string snapshot(Rack& rack, INSTRUMENT& selected) {
    const synth::GeneratorSettings& g = pattern_edits().generator;
    return record_of(selected) + std::to_string(record_armed(selected)) + "|" +
           std::to_string(rack.selector) + std::to_string(rack.running) +
           std::to_string(note_mode()) + std::to_string(tracker_entry()) +
           std::to_string(song_page_open()) + "|" + std::to_string(g.root) +
           std::to_string(static_cast<int>(g.scale)) + std::to_string(g.density) +
           std::to_string(g.seed);
}

// Each key of the terminal's keyboard on a fresh rack, with tracker entry off and on:
// whatever acts is in the reference. ("=" is left out: it joins a network session.)
TEST(KeyReference, EveryKeyThatActsIsListed) {
    for (bool tracker : {false, true}) {
        for (int code = 1; code < 127; ++code) {
            if (code == '=' || (code < ' ' && code != '\t')) continue;
            TB808 d;
            TB303 t;
            OSC o;
            for (INSTRUMENT* selected : {static_cast<INSTRUMENT*>(&d), static_cast<INSTRUMENT*>(&t),
                                         static_cast<INSTRUMENT*>(&o)}) {
                Rack rack;
                rack.list = {&d, &t, &o};
                if (tracker) apply_key(rack, *selected, Key{Key::Plain, 'W'});
                const std::string before = snapshot(rack, *selected);
                apply_key(rack, *selected, Key{Key::Plain, code});
                const std::string key(1, static_cast<char>(code));
                if (snapshot(rack, *selected) != before) {
                    EXPECT_TRUE(listed(key, selected->kind_name))
                        << "key " << code << " acts on a " << selected->kind_name
                        << " but is not listed";
                }
                // Back to the modes of a fresh start for the next key.
                if (note_mode()) apply_key(rack, *selected, Key{Key::Plain, 'o'});
                if (tracker_entry()) apply_key(rack, *selected, Key{Key::Plain, 'W'});
                if (song_page_open()) apply_key(rack, *selected, Key{Key::Plain, '\\'});
                set_record_armed(*selected, false);
                reference_key(Key{});
            }
        }
    }
}

// The page: every line of the reference, on pages that fit an 80x24 terminal.
TEST(KeyReference, PagesFitAndListEveryKey) {
    std::string all;
    for (int page = 0;; ++page) {
        reference_key(Key{Key::Plain, '?'});
        bool shown = false;
        const std::string text = printed([&] { shown = print_reference_page(24, 80); });
        if (!shown) break;
        EXPECT_LE(rows_taken(text, 80), 24) << text;
        all += text;
        ASSERT_LT(page, 20);
    }
    for (const KeySection& s : key_reference())
        for (const KeyHelp& k : s.keys) {
            EXPECT_NE(all.find(k.keys), std::string::npos) << k.keys;
            EXPECT_NE(all.find(k.what), std::string::npos) << k.what;
        }
}

TEST(KeyReference, ManualPageListsEveryKey) {
    ManPage page;
    ASSERT_TRUE(man_page("synthterm", &page));
    size_t section = 0;
    for (const KeySection& s : key_reference()) {
        while (section < page.sections.size() && page.sections[section].title.find("KEYS: ") != 0)
            ++section;
        ASSERT_LT(section, page.sections.size()) << s.title;
        const std::vector<ManOption>& items = page.sections[section++].items;
        ASSERT_EQ(items.size(), s.keys.size()) << s.title;
        for (size_t n = 0; n < items.size(); ++n) {
            EXPECT_EQ(items[n].name, s.keys[n].keys);
            EXPECT_EQ(items[n].help, s.keys[n].what);
        }
    }
}

TEST(KeyReference, ReadmeHoldsTheGeneratedTables) {
    std::ifstream file(SYNTH_README);
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string tables = printed([] { print_key_markdown(stdout); });
    EXPECT_NE(readme.str().find(tables), std::string::npos)
        << "README.md is out of date; replace its tables of synthterm's keys with the output of "
           "key_tables:\n"
        << tables;
}

}  // namespace
}  // namespace console
