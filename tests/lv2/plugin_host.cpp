#include "plugin_host.h"

#include <lilv/lilv.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Allocations made on the thread that is inside the plugin's run(): the plugin's library
// takes operator new from the process, so this count sees it.
thread_local bool in_run = false;
// Counts for the whole process and is never reset, so 0 means that no host's run() has allocated
// so far.
std::atomic<long> run_allocations{0};

}  // namespace

// malloc(0) may return null, which would be taken for a lack of memory, so an empty request asks
// for one byte. The standard library's default array forms call these operators, so vectors and
// new[] are counted as well.
void* operator new(std::size_t size) {
    if (in_run) run_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (in_run) run_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// The memory came from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lv2test {

long allocations_in_run() { return run_allocations.load(); }

namespace {

// The map and unmap structs hold a pointer to the object itself, so it must stay at one address
// and not be copied; uris() keeps the only one.
struct Uris {
    std::vector<std::string> names;
    LV2_URID_Map map{this, &Uris::map_uri};
    LV2_URID_Unmap unmap{this, &Uris::unmap_uri};

    // An id is the name's index plus one, because LV2 reserves 0 for no id. The first URI mapped
    // gets 1, the second 2, and asking for the first again gives 1. A new URI changes the vector,
    // which is why the constructor maps the event URIs ahead of rendering.
    static LV2_URID map_uri(LV2_URID_Map_Handle h, const char* uri) {
        auto& self = *static_cast<Uris*>(h);
        for (size_t i = 0; i < self.names.size(); ++i)
            if (self.names[i] == uri) return static_cast<LV2_URID>(i + 1);
        self.names.emplace_back(uri);
        return static_cast<LV2_URID>(self.names.size());
    }
    static const char* unmap_uri(LV2_URID_Unmap_Handle h, LV2_URID id) {
        auto& self = *static_cast<Uris*>(h);
        return id >= 1 && id <= self.names.size() ? self.names[id - 1].c_str() : nullptr;
    }
};

Uris& uris() {
    static Uris u;
    return u;
}

// One world for the process, holding the bundle built beside the tests (or, for the bench
// tools that compare releases, the one $SYNTH_LV2_BUNDLE names).
LilvWorld* world() {
    static LilvWorld* w = [] {
        LilvWorld* lw = lilv_world_new();
        const char* other = std::getenv("SYNTH_LV2_BUNDLE");
        const std::string dir = std::string(other != nullptr ? other : SYNTH_LV2_BUNDLE_DIR) + "/";
        LilvNode* bundle = lilv_new_file_uri(lw, nullptr, dir.c_str());
        lilv_world_load_bundle(lw, bundle);
        lilv_node_free(bundle);
        return lw;
    }();
    return w;
}

}  // namespace

LV2_URID_Map* urid_map() { return &uris().map; }
LV2_URID_Unmap* urid_unmap() { return &uris().unmap; }

Event midi_at(int64_t frame, std::vector<uint8_t> bytes) {
    return Event{frame, std::move(bytes), Transport{}};
}

// The empty MIDI bytes are what mark the event as a transport position for write_events().
Event position_at(int64_t frame, Transport t) { return Event{frame, {}, t}; }

PluginHost::PluginHost(const std::string& kind, double rate) {
    LilvWorld* w = world();
    LilvNode* uri = lilv_new_uri(w, ("urn:synthrack:lv2:" + kind).c_str());
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(w), uri);
    lilv_node_free(uri);
    if (plugin_ == nullptr) return;

    const LV2_Feature map{LV2_URID__map, urid_map()};
    const LV2_Feature* features[] = {&map, nullptr};
    instance_ = lilv_plugin_instantiate(plugin_, rate, features);
    if (instance_ == nullptr) return;

    const uint32_t n = lilv_plugin_get_num_ports(plugin_);
    controls_.assign(n, 0.0f);
    std::vector<float> defaults(n, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
    atoms_.assign(1 << 16, 0);
    lv2_atom_forge_init(&forge_, urid_map());
    // Every URI the events use is mapped here, so that hosts rendering on several threads
    // only read the map.
    for (const char* u : {LV2_MIDI__MidiEvent, LV2_TIME__Position, LV2_TIME__speed, LV2_TIME__frame,
                          LV2_TIME__beatsPerMinute, LV2_TIME__bar, LV2_TIME__barBeat,
                          LV2_TIME__beatsPerBar, LV2_TIME__beatUnit})
        urid_map()->map(urid_map()->handle, u);
    LilvNode* audio = lilv_new_uri(w, LV2_CORE__AudioPort);
    LilvNode* atom = lilv_new_uri(w, LV2_ATOM__AtomPort);
    int audio_ports = 0;
    for (uint32_t p = 0; p < n; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, p);
        if (lilv_port_is_a(plugin_, port, audio)) {
            ++audio_ports;
            continue;  // connected per block
        }
        if (lilv_port_is_a(plugin_, port, atom)) {
            events_port_ = p;
            lilv_instance_connect_port(instance_, p, atoms_.data());
            continue;
        }
        controls_[p] = defaults[p];
        lilv_instance_connect_port(instance_, p, &controls_[p]);
    }
    lilv_node_free(audio);
    lilv_node_free(atom);
    if (audio_ports != 2) throw std::runtime_error("a stereo output was expected");
    lilv_instance_activate(instance_);
}

PluginHost::~PluginHost() {
    if (instance_ == nullptr) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

// Writes the slot the port is connected to, so the plugin sees the value at its next run(). The
// value is not held to the port's range.
void PluginHost::set(const std::string& symbol, float value) {
    LilvNode* s = lilv_new_string(world(), symbol.c_str());
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, s);
    lilv_node_free(s);
    if (port == nullptr) throw std::runtime_error("no port " + symbol);
    controls_[lilv_port_get_index(plugin_, port)] = value;
}

// For an output port this is what the plugin wrote in its latest run(), so it is no finer than the
// block length.
float PluginHost::get(const std::string& symbol) const {
    LilvNode* s = lilv_new_string(world(), symbol.c_str());
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, s);
    lilv_node_free(s);
    if (port == nullptr) throw std::runtime_error("no port " + symbol);
    return controls_[lilv_port_get_index(plugin_, port)];
}

void PluginHost::write_event(const Event& e, int64_t from) {
    const LV2_URID_Map* m = urid_map();
    auto id = [m](const char* uri) { return m->map(m->handle, uri); };
    lv2_atom_forge_frame_time(&forge_, e.frame - from);
    if (!e.midi.empty()) {
        lv2_atom_forge_atom(&forge_, static_cast<uint32_t>(e.midi.size()), id(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge_, e.midi.data(), static_cast<uint32_t>(e.midi.size()));
        return;
    }
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge_, &object, 0, id(LV2_TIME__Position));
    lv2_atom_forge_key(&forge_, id(LV2_TIME__speed));
    lv2_atom_forge_float(&forge_, static_cast<float>(e.transport.speed));
    if (e.transport.frame >= 0) {
        lv2_atom_forge_key(&forge_, id(LV2_TIME__frame));
        lv2_atom_forge_long(&forge_, e.transport.frame);
        lv2_atom_forge_pop(&forge_, &object);
        return;
    }
    lv2_atom_forge_key(&forge_, id(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge_, static_cast<float>(e.transport.bpm));
    lv2_atom_forge_key(&forge_, id(LV2_TIME__bar));
    lv2_atom_forge_long(&forge_, e.transport.bar);
    lv2_atom_forge_key(&forge_, id(LV2_TIME__barBeat));
    lv2_atom_forge_float(&forge_, static_cast<float>(e.transport.bar_beat));
    lv2_atom_forge_key(&forge_, id(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge_, 4.0f);
    lv2_atom_forge_key(&forge_, id(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge_, 4);
    lv2_atom_forge_pop(&forge_, &object);
}

void PluginHost::write_events(const std::vector<Event>& events, int64_t from, int64_t to) {
    lv2_atom_forge_set_buffer(&forge_, atoms_.data(), atoms_.size());
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge_, &sequence, 0);
    // A host whose transport rolls from the start says so in its first block.
    if (rolls_ && from == 0) write_event(position_at(0, {0, 1, 0, 0, 0}), from);
    for (const Event& e : events)
        if (e.frame >= from && e.frame < to) write_event(e, from);
    lv2_atom_forge_pop(&forge_, &sequence);
}

std::vector<float> PluginHost::render(int64_t frames, int block, const std::vector<Event>& events) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(frames));
    right_out_.clear();
    left_.resize(static_cast<size_t>(block));
    right_.resize(static_cast<size_t>(block));
    for (int64_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<int64_t>(block, frames - done));
        std::fill(left_.begin(), left_.end(), -9.0f);  // a frame the plugin skips shows
        std::fill(right_.begin(), right_.end(), 9.0f);
        lilv_instance_connect_port(instance_, 0, left_.data());
        lilv_instance_connect_port(instance_, 1, right_.data());
        write_events(events, now_, now_ + n);
        in_run = true;
        lilv_instance_run(instance_, static_cast<uint32_t>(n));
        in_run = false;
        for (int k = 0; k < n; ++k) {
            if (dual_mono_ && left_[static_cast<size_t>(k)] != right_[static_cast<size_t>(k)])
                throw std::runtime_error("left and right differ");
            out.push_back(left_[static_cast<size_t>(k)]);
            right_out_.push_back(right_[static_cast<size_t>(k)]);
        }
        done += n;
        now_ += n;
    }
    return out;
}

namespace {

// Holds a single property, which is enough for a plugin that keeps its state as one record; a
// second store would replace the first.
struct Stored {
    std::vector<uint8_t> bytes;
    uint32_t key = 0, type = 0;
};

LV2_State_Status store(LV2_State_Handle h, uint32_t key, const void* value, size_t size,
                       uint32_t type, uint32_t) {
    auto& s = *static_cast<Stored*>(h);
    s.key = key;
    s.type = type;
    const auto* v = static_cast<const uint8_t*>(value);
    // Copied, because the plugin's value need only last for the duration of the call.
    s.bytes.assign(v, v + size);
    return LV2_STATE_SUCCESS;
}

const void* retrieve(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                     uint32_t* flags) {
    auto& s = *static_cast<Stored*>(h);
    if (key != s.key) return nullptr;
    *size = s.bytes.size();
    *type = s.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    // Points into the Stored object, which therefore has to outlive the plugin's restore call.
    return s.bytes.data();
}

const LV2_State_Interface* state_of(LilvInstance* instance) {
    return static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

// Called by lilv while saving, with a port's symbol; user is the pair of plugin and control values
// that save_state() makes.
const void* port_value(const char* symbol, void* user, uint32_t* size, uint32_t* type) {
    auto& host = *static_cast<std::pair<const LilvPlugin*, std::vector<float>*>*>(user);
    LilvNode* s = lilv_new_string(world(), symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(host.first, s);
    lilv_node_free(s);
    if (port == nullptr) return nullptr;
    *size = sizeof(float);
    *type = urid_map()->map(urid_map()->handle, LV2_ATOM__Float);
    return &(*host.second)[lilv_port_get_index(host.first, port)];
}

// Size and type are not looked at: the value must be a float, as port_value() supplies. A symbol
// the plugin does not have is passed over.
void set_port_value(const char* symbol, void* user, const void* value, uint32_t, uint32_t) {
    auto& host = *static_cast<std::pair<const LilvPlugin*, std::vector<float>*>*>(user);
    LilvNode* s = lilv_new_string(world(), symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(host.first, s);
    lilv_node_free(s);
    if (port != nullptr)
        std::memcpy(&(*host.second)[lilv_port_get_index(host.first, port)], value, sizeof(float));
}

}  // namespace

// Calls the plugin's own save directly, without lilv's state or the port values, so a test can
// read the instrument's fields from the raw bytes.
std::vector<uint8_t> PluginHost::save_record() {
    Stored s;
    const LV2_State_Interface* state = state_of(instance_);
    if (state == nullptr || state->save(lilv_instance_get_handle(instance_), store, &s, 0,
                                        nullptr) != LV2_STATE_SUCCESS)
        throw std::runtime_error("the state was not saved");
    return s.bytes;
}

// Offers the bytes under the record's key and type, and returns whether the plugin accepted them;
// a plugin without the state interface counts as a refusal.
bool PluginHost::restore_record(const std::vector<uint8_t>& record) {
    Stored s;
    s.bytes = record;
    s.key = urid_map()->map(urid_map()->handle, "urn:synthrack:lv2:record");
    s.type = urid_map()->map(urid_map()->handle, LV2_ATOM__Chunk);
    const LV2_State_Interface* state = state_of(instance_);
    return state != nullptr && state->restore(lilv_instance_get_handle(instance_), retrieve, &s, 0,
                                              nullptr) == LV2_STATE_SUCCESS;
}

// Takes the plugin's record together with the port values. The caller owns the result and releases
// it with lilv_state_free().
LilvState* PluginHost::save_state() {
    std::pair<const LilvPlugin*, std::vector<float>*> user{plugin_, &controls_};
    return lilv_state_new_from_instance(plugin_, instance_, urid_map(), nullptr, nullptr, nullptr,
                                        nullptr, port_value, &user, 0, nullptr);
}

// Port values land in controls_, so the plugin reads them at its next run().
void PluginHost::restore_state(const LilvState* state) {
    std::pair<const LilvPlugin*, std::vector<float>*> user{plugin_, &controls_};
    lilv_state_restore(state, instance_, set_port_value, &user, 0, nullptr);
}

std::vector<std::pair<std::string, std::string>> PluginHost::presets() const {
    std::vector<std::pair<std::string, std::string>> found;
    LilvNode* label = lilv_new_uri(world(), LILV_NS_RDFS "label");
    LilvNodes* all = lilv_plugin_get_related(plugin_, nullptr);
    LILV_FOREACH(nodes, i, all) {
        const LilvNode* preset = lilv_nodes_get(all, i);
        lilv_world_load_resource(world(), preset);
        LilvNodes* labels = lilv_world_find_nodes(world(), preset, label, nullptr);
        const LilvNode* first = labels != nullptr ? lilv_nodes_get_first(labels) : nullptr;
        found.emplace_back(lilv_node_as_uri(preset),
                           first != nullptr ? lilv_node_as_string(first) : "");
        lilv_nodes_free(labels);
    }
    lilv_nodes_free(all);
    lilv_node_free(label);
    return found;
}

bool PluginHost::load_preset(const std::string& uri) {
    LilvNode* node = lilv_new_uri(world(), uri.c_str());
    LilvState* state = lilv_state_new_from_world(world(), urid_map(), node);
    lilv_node_free(node);
    if (state == nullptr) return false;
    restore_state(state);
    lilv_state_free(state);
    return true;
}

}  // namespace lv2test
