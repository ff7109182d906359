// Rack files (".rack"): the whole rack in one file, the five instruments' state records
// and the tempo, marked with the program whose rack it is. Built once per generation:
// the console generation reads and writes synthterm's racks, the desk one synthdesk's.
//
// Layout, every number a little-endian 32-bit word:
//   "SYNTHRCK"             8-byte magic
//   version                kRackVersion; a newer file is refused
//   sections, each:        4-byte ASCII tag, payload length, payload
//     "PROG"  the program's name, "synthterm" or "synthdesk" (no terminator)
//     "TMPO"  the tempo in beats per minute (signed), kTempoMin .. kTempoMax
//     "SWNG"  the rack's swing in percent, 50 .. 75; written only when it swings, so a
//             straight rack's file is as before; a file without it plays straight
//     "INST"  one per instrument: its id, its kind as 8 bytes ("TB303" and zeros), then
//             its fields by name (field_payload.h). In a file of version 1: its state
//             record instead, byte for byte what a ".sta" file of it holds (fields.h);
//             such files are still read.
//     "END "  empty; the last section, so a file cut between two sections is seen
//   Sections with other tags are skipped: a later version may add some.
//
// Reading checks everything before anything changes: a file of the other program, a
// damaged or truncated one, one with a tempo out of range, or one whose instruments are
// not this rack's, is refused with the reason and the rack is left as it was.
//
// Thread: user interface (reads and writes the disk). Never call from the audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instrument.h"
#include "engine/voices/swing.h"

namespace SYNTH_NS {

constexpr uint32_t kRackVersion = 2;
// Far above the largest rack (synthdesk's, about 1 MB): a bigger file is not one of ours,
// and is refused before it is read.
constexpr size_t kMaxRackBytes = 4u << 20;

const char* rack_program();  // "synthterm" or "synthdesk": this generation's program

// The instrument's state record, as save_state writes it to a ".sta" file.
std::vector<uint8_t> state_record(INSTRUMENT& instrument);

// The rack file of these instruments at this tempo (held within kTempoMin .. kTempoMax)
// and this swing (held within 50 .. 75).
std::vector<uint8_t> encode_rack(const std::vector<INSTRUMENT*>& rack, int bpm,
                                 int swing = synth::kSwingStraight);

// A rack file read and checked, not applied yet.
struct RackImage {
    uint32_t version = 0;
    int bpm = 0;
    int swing = synth::kSwingStraight;
    std::vector<int> ids;                       // per instrument section, in file order
    std::vector<std::string> kinds;             // "TB303", ...
    std::vector<std::vector<uint8_t>> records;  // the fields (version 1: the state records)
};

// Checks the bytes of a rack file of this program. Empty on success, else the reason.
std::string decode_rack(const uint8_t* data, size_t size, RackImage* image);

// Empty when `image` holds a whole record of the right kind for every instrument of
// `rack` (matched by id), else the reason. `rack` is not changed.
std::string check_fits(const RackImage& image, const std::vector<INSTRUMENT*>& rack);

// Loads every instrument's fields and hands the tempo to the tempo owner (tempo_owner.h:
// a clock that drives the rack keeps it until it stops) and sets the rack's swing; call
// after check_fits said yes.
void apply_rack(const RackImage& image, const std::vector<INSTRUMENT*>& rack);

// The file operations. Empty on success, else one line for the user naming the file.
// A load that fails changes nothing; a save goes through the safe writer (safe_save.h).
std::string save_rack(const std::string& path, const std::vector<INSTRUMENT*>& rack);
std::string load_rack(const std::string& path, const std::vector<INSTRUMENT*>& rack);

// The whole of a regular file of at most kMaxRackBytes, opened without ever waiting
// (a pipe or device is refused, not read). Empty on success, else the reason.
std::string read_rack_bytes(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace SYNTH_NS
