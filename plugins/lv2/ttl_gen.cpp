// Writes the bundle's manifest.ttl and synthrack.ttl from the plugins' port lists (run by
// the build): names, symbols, ranges, defaults, units and properties of every port come
// from the same list run() reads, built from the parameter table.
//
//   synthrack_lv2_ttl DIR BINARY   writes DIR/manifest.ttl, DIR/synthrack.ttl and the
//                                  factory presets, DIR/presets.ttl;
//                                  BINARY is the plugin library's file name
#include <cstdio>
#include <cstring>
#include <string>

#include "plugins/lv2/ports.h"
#include "plugins/lv2/presets.h"
#include "plugins/lv2/uris.h"

namespace plugin {
namespace {

// Turtle decimals: enough digits to give back the same float, always with a point.
std::string number(double v) {
    char digits[40];
    // Nine significant digits are enough to tell any two floats apart: 0.1f comes out as
    // 0.100000001.
    std::snprintf(digits, sizeof digits, "%.9g", v);
    std::string s = digits;
    // 300 prints without a point and becomes 300.0, while 1e+10 already has an exponent and is
    // left as it is, which Turtle reads as a double.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// A Turtle string: quotes and backslashes escaped.
std::string text(const char* s) {
    std::string out;
    for (; *s != '\0'; ++s) {
        if (*s == '"' || *s == '\\') out += '\\';
        out += *s;
    }
    return out;
}

// Labels of the waveform selectors' values, by kind (kind_index); null: every value a sine.
const char* const kTb303Waves[] = {"sine", "ramp", "three-level"};
const char* const* const kWaves[] = {kTb303Waves, nullptr, nullptr};

// What a host shows for value v of a selector. The OSC's three oscillators render a sine
// whichever waveform is selected: their labels say so rather than promise a ramp.
std::string value_label(const Port& port, Kind kind, int v) {
    if (port.role == Role::Channel) return v == 0 ? "omni" : "channel " + std::to_string(v);
    if (v < 1 || v > 3) return "type " + std::to_string(v);
    if (const char* const* waves = kWaves[kind_index(kind)]) return waves[v - 1];
    return "sine (selector " + std::to_string(v) + ")";
}

void write_port(FILE* out, int index, const Port& port, Kind kind) {
    std::fprintf(out, "    [\n");
    switch (port.role) {
        case Role::AudioLeft:
        case Role::AudioRight:
            // One stereo pair: hosts connect and label it as such.
            std::fprintf(out,
                         "        a lv2:OutputPort , lv2:AudioPort ;\n"
                         "        pg:group <" SYNTHRACK_LV2_URI
                         "%s#out> ;\n"
                         "        lv2:designation pg:%s ;\n",
                         kind_name(kind), port.role == Role::AudioLeft ? "left" : "right");
            break;
        case Role::Events:
            std::fprintf(out,
                         "        a lv2:InputPort , atom:AtomPort ;\n"
                         "        atom:bufferType atom:Sequence ;\n"
                         "        atom:supports midi:MidiEvent , time:Position ;\n"
                         "        lv2:designation lv2:control ;\n");
            break;
        case Role::Playing:
        case Role::Readout:
            std::fprintf(out, "        a lv2:OutputPort , lv2:ControlPort ;\n");
            break;
        default:
            std::fprintf(out, "        a lv2:InputPort , lv2:ControlPort ;\n");
            break;
    }
    std::fprintf(out,
                 "        lv2:index %d ;\n        lv2:symbol \"%s\" ;\n        lv2:name \"%s\"",
                 index, port.symbol, text(port.name).c_str());
    if (port.comment[0] != '\0')
        std::fprintf(out, " ;\n        rdfs:comment \"%s\"", text(port.comment).c_str());
    const bool control = port.role == Role::Tempo || port.role == Role::Pattern ||
                         port.role == Role::Playing || port.role == Role::Control ||
                         port.role == Role::Step || port.role == Role::Channel ||
                         port.role == Role::Readout;
    if (control) {
        std::fprintf(
            out, " ;\n        lv2:default %s ;\n        lv2:minimum %s ;\n        lv2:maximum %s",
            number(port.def).c_str(), number(port.lo).c_str(), number(port.hi).c_str());
        if (port.integer) std::fprintf(out, " ;\n        lv2:portProperty lv2:integer");
        if (port.toggled) std::fprintf(out, " ;\n        lv2:portProperty lv2:toggled");
        if (port.logarithmic) std::fprintf(out, " ;\n        lv2:portProperty pprops:logarithmic");
        if (port.enumeration) {
            std::fprintf(out, " ;\n        lv2:portProperty lv2:enumeration");
            for (int v = static_cast<int>(port.lo); v <= static_cast<int>(port.hi); ++v) {
                std::fprintf(out, " ;\n        lv2:scalePoint [ rdfs:label \"%s\" ; rdf:value %s ]",
                             value_label(port, kind, v).c_str(), number(v).c_str());
            }
        }
        if (port.unit == Unit::Hz) std::fprintf(out, " ;\n        units:unit units:hz");
        if (port.unit == Unit::Bpm) std::fprintf(out, " ;\n        units:unit units:bpm");
        if (port.unit == Unit::Note) std::fprintf(out, " ;\n        units:unit units:midiNote");
        if (port.unit == Unit::Coefficient) std::fprintf(out, " ;\n        units:unit units:coef");
        if (port.unit == Unit::Degree) std::fprintf(out, " ;\n        units:unit units:degree");
    }
    std::fprintf(out, "\n    ]");
}

const char* const kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Indexed by the value of Kind, so the order must follow the enum. These go into the file without
// text(), so a quote or backslash here would have to be escaped by hand.
const char* const kSummary[] = {
    "acid bass line: one oscillator (sine, ramp or three-level wave) on a 16-step pattern",
    "kick drum: a falling sine struck on the hits of an 8-step pattern",
    "three oscillators on one phase, playing an 8-step pattern",
};

// The plugins' version for hosts: the minor number goes up (to the next even number for a
// release) whenever ports or presets are added, so a host knows its cached data is old.
constexpr int kMinorVersion = 2;
constexpr int kMicroVersion = 0;

void write_plugin(FILE* out, Kind kind) {
    const PortList& ports = plugin_ports(kind);
    std::fprintf(out,
                 "<" SYNTHRACK_LV2_URI
                 "%s#out>\n"
                 "    a pg:OutputGroup , pg:StereoGroup ;\n"
                 "    lv2:symbol \"out\" ;\n"
                 "    rdfs:label \"Output\" .\n\n",
                 kind_name(kind));
    std::fprintf(out,
                 "<" SYNTHRACK_LV2_URI
                 "%s>\n"
                 "    a lv2:Plugin , lv2:InstrumentPlugin , doap:Project ;\n"
                 "    doap:name \"synthrack %s\" ;\n"
                 "    doap:license <https://spdx.org/licenses/GPL-2.0-or-later> ;\n"
                 "    doap:maintainer [ foaf:name \"synthrack developers\" ; foaf:mbox "
                 "<mailto:dev@synthrack.org> ;\n"
                 "                      foaf:homepage <https://synthrack.org/> ] ;\n"
                 "    doap:release [ doap:revision \"" SYNTH_VERSION
                 "\" ] ;\n"
                 "    lv2:minorVersion %d ;\n"
                 "    lv2:microVersion %d ;\n"
                 "    rdfs:comment \"%s\" ;\n"
                 "    lv2:requiredFeature urid:map ;\n"
                 "    lv2:optionalFeature lv2:hardRTCapable ;\n"
                 "    lv2:extensionData state:interface ;\n"
                 "    lv2:port\n",
                 kind_name(kind), kind_name(kind), kMinorVersion, kMicroVersion,
                 kSummary[kind_index(kind)]);
    for (int i = 0; i < ports.size; ++i) {
        write_port(out, i, ports.ports[i], kind);
        std::fprintf(out, i + 1 < ports.size ? " ,\n" : " .\n\n");
    }
}

void write_preset(FILE* out, const Preset& preset, bool manifest) {
    std::fprintf(out,
                 "<" SYNTHRACK_LV2_URI
                 "preset:%s:%s>\n"
                 "    a pset:Preset ;\n"
                 "    lv2:appliesTo <" SYNTHRACK_LV2_URI "%s> ;\n",
                 preset.kind, preset.id, preset.kind);
    if (manifest) {
        std::fprintf(out, "    rdfs:seeAlso <presets.ttl> .\n\n");
        return;
    }
    std::fprintf(out, "    rdfs:label \"%s\" ;\n    lv2:port", text(preset.label).c_str());
    for (int v = 0; v < preset.size; ++v)
        std::fprintf(out, "%s\n        [ lv2:symbol \"%s\" ; pset:value %s ]", v == 0 ? "" : " ,",
                     preset.values[v].symbol, number(preset.values[v].value).c_str());
    std::fprintf(out, " .\n\n");
}

bool write_presets(const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs(kPrefixes, out);
    for (const Preset* p = presets_begin(); p != presets_end(); ++p) write_preset(out, *p, false);
    return std::fclose(out) == 0;
}

bool write_file(const std::string& path, const std::string& binary, bool manifest) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs(kPrefixes, out);
    if (manifest)
        for (const Preset* p = presets_begin(); p != presets_end(); ++p)
            write_preset(out, *p, true);
    for (const PluginKind* k = plugin_kinds_begin(); k != plugin_kinds_end(); ++k) {
        const Kind kind = k->kind;
        if (manifest) {
            std::fprintf(out,
                         "<" SYNTHRACK_LV2_URI
                         "%s>\n"
                         "    a lv2:Plugin , lv2:InstrumentPlugin ;\n"
                         "    lv2:binary <%s> ;\n"
                         "    rdfs:seeAlso <synthrack.ttl> .\n\n",
                         kind_name(kind), binary.c_str());
        } else {
            write_plugin(out, kind);
        }
    }
    return std::fclose(out) == 0;
}

}  // namespace
}  // namespace plugin

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: synthrack_lv2_ttl DIR BINARY\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!plugin::write_file(dir + "/manifest.ttl", argv[2], true) ||
        !plugin::write_file(dir + "/synthrack.ttl", argv[2], false) ||
        !plugin::write_presets(dir + "/presets.ttl")) {
        std::perror(dir.c_str());
        return 1;
    }
    return 0;
}
