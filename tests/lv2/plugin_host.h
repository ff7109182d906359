// A small LV2 host on lilv for the bundle's tests: one plugin instance at a time, its
// control ports, an atom sequence of MIDI and time:Position events at absolute frames,
// rendering in blocks of any length, and the state interface.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lv2test {

struct Transport {
    double bpm;
    double speed;
    int64_t bar;
    double bar_beat;
    int64_t frame = -1;  // 0 and up: the transport's frame instead of bar and beat (no bpm)
};

struct Event {
    int64_t frame;
    std::vector<uint8_t> midi;  // empty: a time:Position from `transport`
    Transport transport;
};

Event midi_at(int64_t frame, std::vector<uint8_t> bytes);
Event position_at(int64_t frame, Transport t);

class PluginHost {
  public:
    PluginHost(const std::string& kind, double rate = 44100.0);  // "TB303", "TB808", "OSC"
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    bool ok() const { return instance_ != nullptr; }
    // The host's transport rolls from the first frame, counting frames only (no tempo map:
    // the plugin plays at its tempo port), unless the test drives the transport itself.
    void keep_stopped() { rolls_ = false; }
    void set(const std::string& symbol, float value);  // a control port
    float get(const std::string& symbol) const;        // a control port's value (outputs too)
    int port_count() const { return static_cast<int>(controls_.size()); }

    // Renders `frames` frames from the current position in blocks of `block` frames (the
    // last may be shorter), with the events that fall within them; returns the left
    // channel and checks that the right one is the same, unless the test pans.
    std::vector<float> render(int64_t frames, int block, const std::vector<Event>& events = {});
    void allow_stereo() { dual_mono_ = false; }
    const std::vector<float>& right() const { return right_out_; }  // of the last render
    int64_t position() const { return now_; }

    // The plugin's state record, saved and restored through its state interface.
    std::vector<uint8_t> save_record();
    bool restore_record(const std::vector<uint8_t>& record);
    // The same through lilv's state functions, as a host saves a project.
    LilvState* save_state();
    void restore_state(const LilvState* state);
    // The plugin's presets (URI, label) as a host lists them, and one loaded as it loads it.
    std::vector<std::pair<std::string, std::string>> presets() const;
    bool load_preset(const std::string& uri);

  private:
    void write_events(const std::vector<Event>& events, int64_t from, int64_t to);
    void write_event(const Event& e, int64_t from);

    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    std::vector<float> controls_;
    std::vector<float> left_, right_;
    std::vector<float> right_out_;
    bool dual_mono_ = true;
    std::vector<uint8_t> atoms_;
    LV2_Atom_Forge forge_{};
    int64_t now_ = 0;
    bool rolls_ = true;
    uint32_t events_port_ = 0;
};

// Allocations made inside run() by any instance so far.
long allocations_in_run();

// The URID map every instance of the tests shares.
LV2_URID_Map* urid_map();
LV2_URID_Unmap* urid_unmap();

}  // namespace lv2test
