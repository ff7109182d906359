// The rack: which instruments each program builds, in which order, and where each plays.
// synthterm, synthdesk, synthrender --rack and the MIDI channel table all read it here
// (generation-free; rack.h gives each generation its own).
//
//   kinds     by id: the construction order, which gives the ids 0 to 4 (INSTRUMENT::num)
//             and, through the C generator each TB303 draws its default notes from, the
//             bass lines' notes
//   channels  by id: the channel its stream plays on (the mixing order)
//   list      ids in the order of the instrument list: display, selection, stream creation
//             and closing (each was inserted at the front, as the original programs did)
#pragma once

namespace synth {

constexpr int kRackSize = 5;

struct RackOrder {
    const char* kinds[kRackSize];
    int channels[kRackSize];
    int list[kRackSize];
};

// synthterm: TB303 0 and 1, TB808 2 and 3, OSC 4; listed TB808 B, TB808 A, TB303 B,
// TB303 A, OSC.
constexpr RackOrder kTermRack = {
    {"TB303", "TB303", "TB808", "TB808", "OSC"}, {0, 1, 2, 3, 4}, {3, 2, 1, 0, 4}};
// synthdesk: the panels from the top of the window: drums, bass line, OSC, bass line, drums.
constexpr RackOrder kDeskRack = {
    {"TB808", "TB303", "OSC", "TB303", "TB808"}, {2, 0, 4, 1, 3}, {4, 3, 2, 0, 1}};

// The id whose stream plays on `channel`.
constexpr int id_on_channel(const RackOrder& rack, int channel) {
    for (int id = 0; id < kRackSize; ++id)
        if (rack.channels[id] == channel) return id;
    return -1;
}

}  // namespace synth
