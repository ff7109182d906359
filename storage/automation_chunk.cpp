#include "storage/automation_chunk.h"

#include "engine/compose/automation_codec.h"
#include "engine/compose/automation_player.h"

namespace SYNTH_NS {

namespace {

// A rack without lanes writes no section at all, as before automation was kept.
std::vector<uint8_t> save_lanes() {
    const synth::Automation lanes = automation::lanes();
    return lanes.empty() ? std::vector<uint8_t>{} : synth::encode_automation(lanes);
}

std::string check_lanes(const uint8_t* payload, size_t size) {
    synth::Automation read;
    return synth::decode_automation(payload, size, &read);
}

void apply_lanes(const uint8_t* payload, size_t size) {
    synth::Automation read;
    if (payload != nullptr) synth::decode_automation(payload, size, &read);
    automation::replace(read);
}

}  // namespace

AutomationCodec automation_chunk_codec() { return {save_lanes, check_lanes, apply_lanes}; }

}  // namespace SYNTH_NS
