// The automation lanes as bytes: the payload of a rack file's "AUTO" section. Lanes are
// keyed by the parameter's field name, so a file outlives a change of the parameters: a
// lane whose field an instrument no longer has is kept and saved again but never played,
// and a new parameter simply has no lane.
//
// Layout, every number a little-endian 32-bit word:
//   version      kAutomationVersion; a newer payload is refused
//   lanes        how many, then each lane:
//     section    the section's index (0 ..)
//     instrument the instrument's id
//     name       its length (1 .. kMaxFieldName), then the field's name, unpadded
//     points     how many (1 ..), then each point: its tick (0 .. kMaxTick, strictly
//                ascending) and its value as an IEEE single (finite)
//
// Thread: any but the audio thread (allocates).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/compose/automation.h"

namespace synth {

constexpr uint32_t kAutomationVersion = 1;
constexpr uint32_t kMaxFieldName = 64;

std::vector<uint8_t> encode_automation(const Automation& automation);

// Empty on success (`out` replaced), else the reason, `out` untouched.
std::string decode_automation(const uint8_t* data, size_t size, Automation* out);

}  // namespace synth
