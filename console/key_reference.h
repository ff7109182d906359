// synthterm's key reference, gathered from the key map's own tables (the parameter
// table's keys, the selection, play, tempo and function keys, the pattern, recording
// and tracker keys), so it cannot leave a key out or name one the map does not have.
// The same list is the page "?" shows, the KEYS sections of the manual page and the
// README's table (tools/key_tables prints it). Thread: user interface.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "console/key_help.h"
#include "console/keys.h"

namespace console {

struct KeySection {
    std::string title;  // "Every instrument", "TB303", ...
    KeyHelps keys;
};

const std::vector<KeySection>& key_reference();

// "?" opens the reference and turns its pages; any other key closes it (and then acts as
// usual). True for "?".
bool reference_key(const Key& key);
// Prints the open page for a terminal of this size; false (and the reference closed) when
// it is not open or "?" went past its last page.
bool print_reference_page(int rows, int columns);

// The README's tables, in Markdown.
void print_key_markdown(FILE* out);

}  // namespace console
