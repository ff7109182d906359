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
//     "BANK"  synthterm only: every instrument's bank (the slots besides the one playing,
//             whose cells are the instrument's record): a version word (1), the count of
//             instruments, and for each its id, the slot playing, the mask of slots that
//             hold something, the count of slots that follow, and each as its number and
//             kPatternSteps raw cells. From version 2, after all of that (where a reader
//             of version 1 stops), for each of those slots in the same order its length
//             and kPatternSteps step attribute or velocity cells
//     "SONG"  the arrangement: a version word (1); the mode, loop on, loop's first and
//             last section, play-from section; the count of sections, and each as a count
//             of the words that follow, then its bars, its tempo (0: none) and the pattern
//             of every instrument by id (-1 silent). A reader takes the words it knows
//             and skips the rest, so later versions may add words to a section.
//     "AUTO"  the automation lanes, written and read by the automation layer's codec
//             (set_automation_codec); a program without one keeps the bytes it loaded and
//             writes them back as they were
//     "END "  empty; the last section, so a file cut between two sections is seen
//   Sections with other tags are skipped: a later version may add some.
//
// A file without a "SONG" section (saved before songs were kept) loads as a song of one
// section in pattern mode: each instrument on the pattern its record plays, as many bars
// as take every pattern back to its first step on a bar line.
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

#include "engine/compose/arrangement.h"
#include "engine/compose/pattern_bank.h"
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
// and this swing (held within 50 .. 75), with the program's song (song_edits(),
// song_player.h) and automation, or with `song`.
std::vector<uint8_t> encode_rack(const std::vector<INSTRUMENT*>& rack, int bpm,
                                 int swing = synth::kSwingStraight);
std::vector<uint8_t> encode_rack(const std::vector<INSTRUMENT*>& rack, int bpm,
                                 const synth::Arrangement& song, int swing = synth::kSwingStraight);

// The automation lanes' side of the "AUTO" section, set once by the layer that keeps them.
struct AutomationCodec {
    std::vector<uint8_t> (*save)() = nullptr;  // the lanes as the section's payload
    // Empty when `payload` can be applied, else the reason (the whole file is refused).
    std::string (*check)(const uint8_t* payload, size_t size) = nullptr;
    // Applies a checked payload; (nullptr, 0) for a file without the section: no lanes.
    void (*apply)(const uint8_t* payload, size_t size) = nullptr;
};
void set_automation_codec(const AutomationCodec& codec);

// The rack's banks (synthterm's slot by slot, whichever plays), the program's song and
// its automation lanes: with the records, what tells a rack with unsaved changes
// (recovery.h).
std::vector<uint8_t> song_state(const std::vector<INSTRUMENT*>& rack);

// A rack file read and checked, not applied yet.
struct RackImage {
    uint32_t version = 0;
    int bpm = 0;
    int swing = synth::kSwingStraight;
    std::vector<int> ids;                       // per instrument section, in file order
    std::vector<std::string> kinds;             // "TB303", ...
    std::vector<std::vector<uint8_t>> records;  // the fields (version 1: the state records)

    struct Slot {
        int number = 0;
        std::vector<uint32_t> cells;  // kPatternSteps raw cells
        std::vector<int32_t> data;    // kPatternSteps attribute or velocity cells (all 0)
        int length = 0;               // its steps; 0: the instrument's Pattern_Size
    };
    struct Bank {  // a synthterm instrument's bank
        int id = 0;
        int playing = 0;
        uint32_t used = 1;
        std::vector<Slot> slots;
    };
    std::vector<Bank> banks;
    bool has_song = false;
    synth::Arrangement song;
    bool has_automation = false;
    std::vector<uint8_t> automation;  // the "AUTO" payload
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
