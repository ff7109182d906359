// The --help-midi text and the README's MIDI tables; built once per generation.
#include "rack/midi/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "rack/midi/cc_table.h"

namespace SYNTH_NS {
namespace {

std::string text_of(void (*print)(FILE*)) {
    FILE* f = std::tmpfile();
    print(f);
    std::string text(static_cast<size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), f), text.size());
    std::fclose(f);
    return text;
}

TEST(MidiHelp, ListsChannelsAndEveryController) {
    const std::string help = text_of(print_midi_help);
    for (const char* line :
         {"  1         TB303 0", "  5         OSC 4", "  7         Volume             0 .. 1"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    int kinds = 0;
    const CcTable* tables = kind_cc_tables(&kinds);
    for (int k = 0; k < kinds; ++k)
        for (const CcRow& row : tables[k])
            EXPECT_NE(help.find(row.name), std::string::npos) << row.name;
}

#if SYNTH_DESK
// The README publishes the window program's tables (a superset of the console's) exactly
// as tools/midi_tables prints them.
TEST(MidiHelp, ReadmeHoldsTheGeneratedTables) {
    std::ifstream file(SYNTH_README);
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string tables = text_of(print_midi_markdown);
    EXPECT_NE(readme.str().find(tables), std::string::npos)
        << "README.md is out of date; replace its MIDI tables with the output of midi_tables:\n"
        << tables;
}
#endif

}  // namespace
}  // namespace SYNTH_NS
