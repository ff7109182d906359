// key_tables: synthterm's keys as the README's Markdown tables, from the key map's tables
// (a test checks that the README holds them).
#include <cstdio>

#include "console/key_reference.h"

int main() {
    console::print_key_markdown(stdout);
    return 0;
}
