// Nanoseconds per frame of the LV2 plug-ins' run() in 64-frame periods, as a host at its
// smallest usual period calls it: each kind of the bundle with its defaults, its event
// input an empty sequence. The bundle is the one found on LV2_PATH (or the directory given
// as SYNTH_LV2_BUNDLE), so bench/engine/compare.sh runs this one binary on the bundle of
// an earlier release and on this build's. The Rolling cases first give a host position
// (rolling at 133 BPM from frame 0), so the plug-ins play their patterns; the others leave
// the host's transport unknown, where a plug-in is silent (an earlier release played its
// own tempo).
#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPeriod = 64;

std::map<std::string, LV2_URID>& ids() {
    static std::map<std::string, LV2_URID> m;
    return m;
}

LV2_URID map_uri(LV2_URID_Map_Handle, const char* uri) {
    auto& m = ids();
    auto it = m.find(uri);
    if (it != m.end()) return it->second;
    const auto id = static_cast<LV2_URID>(m.size() + 1);
    m[uri] = id;
    return id;
}

struct Host {
    LilvWorld* world = lilv_world_new();
    LV2_URID_Map map{nullptr, map_uri};
    LV2_Feature map_feature{LV2_URID__map, &map};
    const LV2_Feature* features[2] = {&map_feature, nullptr};
    Host() {
        if (const char* bundle = std::getenv("SYNTH_LV2_BUNDLE")) {
            std::string dir = bundle;
            if (dir.back() != '/') dir += '/';
            LilvNode* uri = lilv_new_file_uri(world, nullptr, dir.c_str());
            lilv_world_load_bundle(world, uri);
            lilv_node_free(uri);
        } else {
            lilv_world_load_all(world);
        }
    }
};

Host& host() {
    static Host h;
    return h;
}

struct Events {
    LV2_Atom_Sequence seq;
    uint8_t room[512];
};

// One event at frame 0: a time:Position object, rolling at 133 BPM from the song's start.
void put_position(Events& events) {
    uint8_t* at = events.room;
    auto* ev = reinterpret_cast<LV2_Atom_Event*>(at);
    ev->time.frames = 0;
    auto* object = reinterpret_cast<LV2_Atom_Object*>(&ev->body);
    object->atom.type = map_uri(nullptr, LV2_ATOM__Object);
    object->body.id = 0;
    object->body.otype = map_uri(nullptr, LV2_TIME__Position);
    uint8_t* prop = reinterpret_cast<uint8_t*>(object + 1);
    const std::pair<const char*, float> values[] = {
        {LV2_TIME__speed, 1.0f},       {LV2_TIME__beatsPerMinute, 133.0f}, {LV2_TIME__frame, 0.0f},
        {LV2_TIME__bar, 0.0f},         {LV2_TIME__barBeat, 0.0f},          {LV2_TIME__beat, 0.0f},
        {LV2_TIME__beatsPerBar, 4.0f}, {LV2_TIME__beatUnit, 4.0f}};
    for (const auto& [key, value] : values) {
        auto* body = reinterpret_cast<LV2_Atom_Property_Body*>(prop);
        body->key = map_uri(nullptr, key);
        body->context = 0;
        body->value.type = map_uri(nullptr, LV2_ATOM__Float);
        body->value.size = sizeof(float);
        std::memcpy(body + 1, &value, sizeof value);
        prop += lv2_atom_pad_size(sizeof(LV2_Atom_Property_Body) + sizeof(float));
    }
    object->atom.size = static_cast<uint32_t>(prop - reinterpret_cast<uint8_t*>(&object->body));
    ev->body.size = object->atom.size;
    events.seq.atom.size =
        static_cast<uint32_t>(sizeof(LV2_Atom_Sequence_Body) + sizeof(LV2_Atom_Event) +
                              lv2_atom_pad_size(object->atom.size));
}

void BM_Run64(benchmark::State& state, const char* uri_text, bool rolling) {
    Host& h = host();
    LilvNode* uri = lilv_new_uri(h.world, uri_text);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(h.world), uri);
    lilv_node_free(uri);
    if (plugin == nullptr) {
        state.SkipWithError("plug-in not found (LV2_PATH or SYNTH_LV2_BUNDLE)");
        return;
    }
    LilvInstance* inst = lilv_plugin_instantiate(plugin, 44100.0, h.features);
    if (inst == nullptr) {
        state.SkipWithError("plug-in not instantiated");
        return;
    }
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> controls(ports, 0.0f), mins(ports), maxs(ports), defaults(ports);
    lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defaults.data());
    std::vector<std::vector<float>> audio(ports);
    Events events{};
    LilvNode* audio_class = lilv_new_uri(h.world, LV2_CORE__AudioPort);
    LilvNode* atom_class = lilv_new_uri(h.world, LV2_ATOM__AtomPort);
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        if (lilv_port_is_a(plugin, port, audio_class)) {
            audio[p].assign(kPeriod, 0.0f);
            lilv_instance_connect_port(inst, p, audio[p].data());
        } else if (lilv_port_is_a(plugin, port, atom_class)) {
            lilv_instance_connect_port(inst, p, &events);
        } else {
            controls[p] = std::isnan(defaults[p]) ? 0.0f : defaults[p];
            lilv_instance_connect_port(inst, p, &controls[p]);
        }
    }
    lilv_node_free(audio_class);
    lilv_node_free(atom_class);
    const LV2_URID sequence = map_uri(nullptr, LV2_ATOM__Sequence);
    lilv_instance_activate(inst);
    if (rolling) {
        events.seq.atom.type = sequence;
        events.seq.body.unit = 0;
        put_position(events);
        lilv_instance_run(inst, kPeriod);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        for (int r = 0; r < 64; ++r) {
            events.seq.atom.type = sequence;
            events.seq.atom.size = sizeof(LV2_Atom_Sequence_Body);
            lilv_instance_run(inst, kPeriod);
        }
        benchmark::ClobberMemory();
        frames += 64 * kPeriod;
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    lilv_instance_deactivate(inst);
    lilv_instance_free(inst);
}

BENCHMARK_CAPTURE(BM_Run64, TB303, "urn:synthrack:lv2:TB303", false);
BENCHMARK_CAPTURE(BM_Run64, TB808, "urn:synthrack:lv2:TB808", false);
BENCHMARK_CAPTURE(BM_Run64, OSC, "urn:synthrack:lv2:OSC", false);
BENCHMARK_CAPTURE(BM_Run64, TB303Rolling, "urn:synthrack:lv2:TB303", true);
BENCHMARK_CAPTURE(BM_Run64, TB808Rolling, "urn:synthrack:lv2:TB808", true);
BENCHMARK_CAPTURE(BM_Run64, OSCRolling, "urn:synthrack:lv2:OSC", true);

}  // namespace

BENCHMARK_MAIN();
