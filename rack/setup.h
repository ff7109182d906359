// Audio output setup on the console: the output and driver menus, and the texts of
// the sound layer's error codes.
#pragma once

#include <string>

#include "engine/voices/shared.h"

// One line of a program's output menu: the key "1" to "5" picks items[key - '1'].
struct OutputItem {
    const char* line;  // printed as is, newline included
    int code;          // passed to FSOUND_SetOutput
};
// What "--output NAME" selects in a program: the output code, or kOutputNotBuilt.
struct NamedOutput {
    const char* name;  // "alsa", "pulse", ...
    int code;
};
constexpr int kOutputNotBuilt = -1;  // an output this build cannot open
struct OutputMenu {
    OutputItem items[5];
    NamedOutput names[5];
};

extern const OutputMenu kTermOutputMenu;  // synthterm: OSS, ESD, ALSA, NoSound, JACK
extern const OutputMenu kDeskOutputMenu;  // synthdesk: Direct Sound, Waveout, ASIO, NoSound, JACK

// The library operations the menus use, and the key reader; tests hand in fakes.
struct SoundApi {
    float (*get_version)();
    signed char (*set_output)(int output);
    int (*get_output)();
    int (*get_num_drivers)();
    const char* (*get_driver_name)(int id);
    signed char (*set_driver)(int driver);
    signed char (*init)(int mixrate, int maxchannels, unsigned int flags);
    int (*get_error)();
    const char* (*why_no_drivers)(int output);  // said in a driver menu with no driver
    int (*read_key)();                          // getch of the terminal input
};
const SoundApi& real_sound_api();  // the FSOUND_* calls and getch

// Choices made before the menus (on the command line); -1 leaves the menu to ask.
struct Preset {
    int output = -1;  // output code
    int driver = -1;  // driver index from 0
};

// Sets `bpm` to 133, checks the version, asks for the output and the driver and opens
// the library at `mixrate`. Returns 1 when the library is open, 0 after a version or
// initialisation failure. ESC in the output menu, or the end of standard input, ends the
// process with status 0; ESC in the driver menu shows the output menu again. A driver
// menu with no driver says why (no sound server, no device) and what to try.
// A preset output skips the output menu and the driver menu (driver 0 unless preset);
// a preset driver skips the driver menu. A preset driver the output does not have is
// reported on standard error with the list of drivers, and ends the process with status 2.
int init_sound(const OutputMenu& menu, synth::sint& bpm, int mixrate,
               const SoundApi& api = real_sound_api(), const Preset& preset = {});

// The code of `name` in `menu`; kOutputNotBuilt for a name it does not know.
int named_output(const OutputMenu& menu, const std::string& name);

// "Error!" and the code's text, or the layer's own line when it has one (no JACK server).
void print_init_failure(int code);

const char* FMOD_ErrorString(int code);  // "Unknown error" for codes it does not know
const char* output_name(int code);       // "Alsa", "NoSound", ...; "" for unknown codes
