// synthterm: the rack on the console. After the audio menus it builds the five
// instruments and their streams, then, about every 150 ms, redraws the screen and
// applies at most one key to the selected instrument or to the tempo.
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "sound/fsound.h"
#include "rack/options.h"
#include "rack/output_watch.h"
#include "sound/pacer.h"
#include "rack/streams.h"
#include "console/key_map.h"
#include "console/keys.h"
#include "console/record_keys.h"
#include "console/screen.h"
#include "console/status_screen.h"
#include "engine/instrument.h"
#include "platform/terminal.h"
#include "record/recorder.h"

namespace {

using namespace term;

class TerminalBytes : public console::ByteSource {
    int wait_byte() override { return getch(); }
    bool byte_ready() override { return kbhit() != 0; }
};

OutputWatch output_watch;

// One pass: clear, help, at most one key, status, channel count, the output's health
// when there is something to say, then a pause.
void pass(console::Rack& rack, TerminalBytes& keys) {
    clear_console(stdout);
    if (rack.selector >= static_cast<int>(rack.list.size())) rack.selector = 0;
    INSTRUMENT& selected = *rack.list[static_cast<size_t>(rack.selector)];
    console::print_help(selected.kind_name);
    if (keys.ready()) {
        const console::Key key = console::decode_key(keys.next_byte(), keys);
        // With standard input at its end no key can ever come again (not even "x"):
        // the program ends as "x" ends it.
        if (key.kind == console::Key::EndOfInput) rack.running = false;
        console::apply_key(rack, selected, key);
    }
    console::print_rack(rack);
    std::printf("Nbr channel %d \n", FSOUND_GetChannelsPlaying());
    const char* health = output_watch.line(fsound::output_status(), fsound::monotonic_ns());
    if (*health != '\0') std::printf("%s\n", health);
    console::print_record_lines(stdout);
    // The whole pass leaves in one write, so the screen does not flicker.
    std::fflush(stdout);
    usleep(150000);
}

}  // namespace

int main(int argc, char** argv) {
    const options::Options chosen = options::options_or_exit("synthterm", argc, argv);
    if (init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        return -1;
    }
    start_recording_or_exit(chosen.record);
    auto* tb303_a = new TB303;
    auto* tb303_b = new TB303;
    auto* tb808_a = new TB808;
    auto* tb808_b = new TB808;
    auto* osc = new OSC;
    // Each is inserted at the front: TB808 B, TB808 A, TB303 B, TB303 A, OSC.
    console::Rack rack;
    for (INSTRUMENT* i : {static_cast<INSTRUMENT*>(osc), static_cast<INSTRUMENT*>(tb303_a),
                          static_cast<INSTRUMENT*>(tb303_b), static_cast<INSTRUMENT*>(tb808_a),
                          static_cast<INSTRUMENT*>(tb808_b)})
        rack.list.insert(rack.list.begin(), i);
    create_streams(rack.list);
    play_stream(0, tb303_a);
    play_stream(1, tb303_b);
    play_stream(2, tb808_a);
    play_stream(3, tb808_b);
    play_stream(4, osc);

    // A pass is written whole and flushed at its end.
    static char screen[1 << 16];
    std::setvbuf(stdout, screen, _IOFBF, sizeof screen);
    TerminalBytes keys;
    while (rack.running) pass(rack, keys);

    close_streams(rack.list);  // the mixing thread is gone: nothing renders them any more
    finish_recording();
    for (INSTRUMENT* i : rack.list) delete i;
    std::fflush(stdout);
    return 0;
}
