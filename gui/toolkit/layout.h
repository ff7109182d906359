// Layout scripts: the reader that builds a panel's widgets from "RC/<KIND>.RC" and the
// dump that prints them back in the same format (F2).
//
// Script format (tokens separated by any white space):
//   BEGIN <SECTION>                         starts the section named after a kind
//   "ITEM" "PICTURE" "MASK" dx dy w h angle  one sprite (quotes are dropped)
//   #... word word n n n n n                 a commented-out item, ignored
//   <token containing INCLUDE> FILE SECTION reads SECTION of FILE into the same panel
//   END                                     ends the section
//   EOF                                     ends the script
//
// How a panel uses it (in its load_layout and dump_layout):
//   LayoutTarget t{kind_name, x, y, &widgets};
//   load_rc(t, "RC/TB303.RC", kind_name, id);   // exits with -1 if the file is missing
//   dump_layout(t);                             // prints to standard output
// Masks are resolved through the global texture_bank (pixbank.h), which must be loaded
// first; with no bank every mask is 0.
//
// Robustness: a word longer than 79 characters is cut to 79 and its rest skipped; a
// number token that is not a whole decimal integer within +-1000000 drops the entry
// being read and is examined again as the start of the next entry; the physical end of
// the file ends reading; an include of a section already being read, nested deeper than
// MAX_INCLUDE_DEPTH or beyond the first MAX_INCLUDES of one load_rc, is skipped with a
// message. GL-free (toolkit_core).
#pragma once

#include <cstdio>
#include <functional>

#include "sprite.h"

// What the reader needs from the panel it fills.
struct LayoutTarget {
    const char* kind_name;  // printed, and written by the dump as section name
    float x;                // panel reference point: item positions are relative to it
    float y;
    WidgetList* widgets;  // receives the new sprites, in script order
};

constexpr int MAX_INCLUDE_DEPTH = 16;  // nested includes beyond this are skipped
constexpr int MAX_INCLUDES = 64;       // includes followed by one load_rc, all levels

// Opens a script for reading; nullptr when it cannot be opened. The default opens the
// file in the working directory. Tests and the fuzzer substitute their own.
using ScriptOpener = std::function<FILE*(const char* path)>;
FILE* open_script_file(const char* path);

// Reads section `section` of the script at path and appends its sprites to the panel's
// widgets, with instance names "ITEM_INSTRUMENT_<number>". Returns 1. A script that
// cannot be opened ends the program with status -1.
int load_rc(const LayoutTarget& panel, const char* path, const char* section, int number,
            const ScriptOpener& open = open_script_file);

// Creates one sprite at (x, y) (window pixels) and appends it to the panel's widgets.
SPRITE* instantiate(const LayoutTarget& panel, const char* instance, const char* picture,
                    const char* mask, int x, int y, int w, int h, int angle);

// Prints the widgets, last first, as a script section on out. Returns 1.
int dump_layout(const LayoutTarget& panel, FILE* out = stdout);
