// One plugin instance: an instrument of the window program's generation, played by the
// host's blocks. run() takes the events of the block in frame order and renders the frames
// between them, so a MIDI message, a new position of the host's transport and the start of
// each of the host's sixteenths act on the very frame they name, whatever the block length.
//
// Steps: each step begins on the host's sixteenth (the step clock still measures the
// step, at the host's tempo). Nothing of the pattern plays before the host's transport
// rolls (a host that gives no time hears it silent) or while it stands still.
//
// Real time: run() reads ports and atoms, calls the engine and writes floats; it never
// allocates, locks, prints or touches a file.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/instrument.h"
#include "plugins/lv2/host_clock.h"
#include "plugins/lv2/note_voice.h"
#include "plugins/lv2/ports.h"
#include "plugins/lv2/uris.h"
#include "rack/midi/decoder.h"
#include "rack/midi/held_notes.h"

namespace plugin {

class Instance {
  public:
    Instance(Kind kind, int rate, LV2_URID_Map* map);

    void connect(uint32_t port, void* data);
    void run(uint32_t frames);

    desk::INSTRUMENT& instrument() { return *instrument_; }
    const Urids& urids() const { return urids_; }
    // A restored state record holds the knobs' values: the next block takes the ports'
    // values as they stand without applying them, and applies later changes only.
    void adopt_ports() { adopt_ports_.store(true, std::memory_order_release); }

  private:
    void apply_controls();
    void act(int port, float value, bool first);  // a control port's new value
    void set_step(const Port& port, float value);
    void event(const LV2_Atom_Event& ev, int frame);
    void midi(const uint8_t* bytes, uint32_t size, int frame);
    void note(const midi::Message& m);
    bool listens_to(const midi::Message& m) const;
    void position(const LV2_Atom_Object& object, int frame);
    void list_connected();
    void own_tempo(float bpm);
    void play_until(int& cursor, int to);
    void begin_host_step(int frame);
    void align_step(int frame);
    void render(int from, int to);
    void silence(int from, int to);
    void begin_fade();
    void fade_out(int from, int to);
    int fade_frames() const { return rate_ / 200; }  // 5 ms

    static constexpr int kChunk = 256;  // frames rendered per engine call

    const int rate_;
    const Kind kind_;
    std::unique_ptr<desk::INSTRUMENT> instrument_;
    desk::TB808* drum_ = nullptr;  // instrument_ when it is a drum
    const PortList& ports_;
    Urids urids_{};

    const float* controls_[PortList::kCapacity] = {};
    uint32_t applied_[PortList::kCapacity] = {};  // the bits each control port last gave
    bool applied_once_ = false;
    std::atomic<bool> adopt_ports_{false};
    float* out_[2] = {};
    float* playing_ = nullptr;                   // the pattern playing, written after each block
    float* readouts_[PortList::kCapacity] = {};  // knob values now, written after each block
    int connected_controls_[PortList::kCapacity] = {};  // the indexes of those connected
    int controls_connected_ = 0;
    // The connected control ports' values when the host keeps them in one array indexed
    // by port (most do), else null; the floats from the first to the last, and their bits
    // as last seen.
    const float* controls_span_ = nullptr;
    int span_floats_ = 0;
    uint32_t span_seen_[PortList::kCapacity] = {};
    bool span_seen_valid_ = false;
    int connected_readouts_[PortList::kCapacity] = {};
    int readouts_connected_ = 0;
    const LV2_Atom_Sequence* events_ = nullptr;
    bool midi_in_block_ = false;  // this block's events hold MIDI (a note may strike the voice)

    HostClock clock_;
    NoteVoice notes_;
    midi::Decoder decoder_;
    midi::HeldNotes held_;
    int fade_left_ = 0;        // frames of the fade at a stop still to play
    int64_t block_start_ = 0;  // absolute frame of this block's first frame
    int16_t pcm_[2 * kChunk] = {};
};

}  // namespace plugin
