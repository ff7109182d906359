// Prints the MIDI tables of the window program as Markdown, for the README (its tests
// check that the README holds exactly this text).
#include "rack/midi/help.h"

int main() {
    desk::print_midi_markdown(stdout);
    return 0;
}
