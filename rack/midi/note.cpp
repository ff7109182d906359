#include "rack/midi/note.h"

#include "engine/transport/external_control.h"

namespace SYNTH_NS {

void play_note(INSTRUMENT& instrument, midi::HeldNotes& held, const midi::Message& m) {
    if (m.kind == midi::Kind::NoteOn) {
        held.press(m.data1);
        strike(instrument);
    } else {
        // Any kind but NoteOn counts as a release here.
        held.release(m.data1);
    }
    transpose(instrument, midi::transpose_factor(held.current()));
}

}  // namespace SYNTH_NS
