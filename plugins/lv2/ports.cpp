#include "plugins/lv2/ports.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace plugin {

namespace {

using desk::CcMode;
using desk::CcRow;
using desk::CcTable;

Port fixed(Role role, const char* symbol, const char* name) {
    Port p{};
    p.role = role;
    std::snprintf(p.symbol, sizeof p.symbol, "%s", symbol);
    std::snprintf(p.name, sizeof p.name, "%s", name);
    return p;
}

// A knob or switch: its symbol is the field's name in lower case, its range the table's.
Port control(const CcRow& row) {
    Port p = fixed(Role::Control, "", row.name);
    int i = 0;
    for (; row.name[i] != '\0' && i + 1 < static_cast<int>(sizeof p.symbol); ++i)
        p.symbol[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(row.name[i])));
    p.symbol[i] = '\0';
    p.lo = row.lo;
    p.hi = row.hi;
    p.toggled = row.mode == CcMode::Switch;
    p.enumeration = row.mode == CcMode::Selector;
    p.integer = p.toggled || p.enumeration;
    p.unit = std::string_view(row.name) == "Filter_HiCutOff" ? Unit::Hz : Unit::None;
    p.row = &row;
    return p;
}

const CcTable& own_table(Kind kind) {
    int count = 0;
    const CcTable* tables = desk::kind_cc_tables(&count);
    for (int t = 0; t < count; ++t)
        if (std::string_view(tables[t].kind) == kind_name(kind)) return tables[t];
    return tables[0];
}

void add_rows(PortList& list, const CcTable& table) {
    for (const CcRow& row : table)
        if (row.count == 1 && list.size < PortList::kCapacity) list.ports[list.size++] = control(row);
}

PortList build(Kind kind) {
    PortList list{};
    list.ports[list.size++] = fixed(Role::AudioLeft, "out_l", "Left");
    list.ports[list.size++] = fixed(Role::AudioRight, "out_r", "Right");
    list.ports[list.size++] = fixed(Role::Events, "events", "MIDI and time");
    Port tempo = fixed(Role::Tempo, "tempo", "Tempo");
    tempo.lo = 20.0f;
    tempo.hi = 300.0f;
    tempo.unit = Unit::Bpm;
    list.ports[list.size++] = tempo;
    // OSC plays a single pattern; the banks of TB303 and TB808 hold 255.
    if (kind != Kind::OSC) {
        Port pattern = fixed(Role::Pattern, "pattern", "Pattern");
        pattern.hi = 254.0f;
        pattern.integer = true;
        list.ports[list.size++] = pattern;
    }
    add_rows(list, desk::common_cc_table());
    add_rows(list, own_table(kind));
    return list;
}

}  // namespace

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::TB303: return "TB303";
        case Kind::TB808: return "TB808";
        case Kind::OSC: break;
    }
    return "OSC";
}

int PortList::index_of(Role role) const {
    for (int i = 0; i < size; ++i)
        if (ports[i].role == role) return i;
    return -1;
}

const PortList& plugin_ports(Kind kind) {
    static const PortList lists[] = {build(Kind::TB303), build(Kind::TB808), build(Kind::OSC)};
    return lists[static_cast<int>(kind)];
}

}  // namespace plugin
