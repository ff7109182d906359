#include "rack/setup.h"

#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"
#include "sound/fsound.h"

namespace {

constexpr double kRequiredVersion = 3.74;
constexpr int kStartTempo = 133;
constexpr int kChannels = 32;
constexpr int kEscape = 27;

constexpr const char* kRule = "---------------------------------------------------------\n";
constexpr const char* kPrompt = "Press a corresponding number or ESC to quit\n";
// Escape in the driver menu returns to the output menu, and its prompt says so.
constexpr const char* kDriverPrompt = "Press a corresponding number or ESC to go back\n";

struct OutputName {
    int code;
    const char* name;
};
constexpr OutputName kOutputNames[] = {
    {FSOUND_OUTPUT_NOSOUND, "NoSound"},
    {FSOUND_OUTPUT_WINMM, "Windows Multimedia Waveout"},
    {FSOUND_OUTPUT_DSOUND, "Direct Sound"},
    {FSOUND_OUTPUT_OSS, "Open Sound System"},
    {FSOUND_OUTPUT_ESD, "Enlightment Sound Daemon"},
    {FSOUND_OUTPUT_ALSA, "Alsa"},
    {FSOUND_OUTPUT_ASIO, "ASIO"},
    {FSOUND_OUTPUT_JACK, "JACK"},
};

// One menu key as a signed character. The end of standard input, and a wait that
// failed (it would fail again at once), end the process as ESC in the output menu does:
// a menu that can never get a key must not spin.
signed char menu_key(const SoundApi& api) {
    const int key = api.read_key();
    if (key == EOF || key == kGetchFailed) {
        fflush(stdout);
        exit(0);
    }
    return static_cast<signed char>(key & 0xFF);
}

void choose_output(const OutputMenu& menu, const SoundApi& api) {
    printf("%s%s%s", kRule, "Output Type\n", kRule);
    for (const OutputItem& item : menu.items) printf("%s", item.line);
    printf("%s%s", kRule, kPrompt);
    fflush(stdout);
    for (;;) {
        const signed char c = menu_key(api);
        if (c == kEscape) {
            fflush(stdout);
            exit(0);
        }
        if (c >= '1' && c <= '5') {
            api.set_output(menu.items[c - '1'].code);
            return;
        }
    }
}

// False when the user pressed Escape to choose another output.
bool choose_driver(const SoundApi& api) {
    const int output = api.get_output();
    printf("%s%s Driver list\n%s", kRule, output_name(output), kRule);
    const int count = api.get_num_drivers();
    for (int i = 0; i < count; ++i) printf("%d - %s\n", i + 1, api.get_driver_name(i));
    if (count == 0) printf("%s\n", api.why_no_drivers(output));
    printf("%s%s", kRule, kDriverPrompt);
    fflush(stdout);
    for (;;) {
        const signed char c = menu_key(api);
        if (c == kEscape) return false;
        // "1" picks driver 0; the keys after "9" in code order (":", ";", ...) go on.
        const int index = c - '1';
        if (index >= 0 && index < api.get_num_drivers()) {
            api.set_driver(index);
            return true;
        }
    }
}

// A driver chosen before the menus. One the output does not have ends the process
// with status 2, as a bad command-line value does, after the list to choose from.
void use_driver(int index, const SoundApi& api) {
    const int count = api.get_num_drivers();
    if (index < count) {
        api.set_driver(index);
        return;
    }
    fflush(stdout);
    fprintf(stderr, "no driver %d for the output %s; its drivers:\n", index + 1,
            output_name(api.get_output()));
    for (int i = 0; i < count; ++i) fprintf(stderr, "%d - %s\n", i + 1, api.get_driver_name(i));
    if (count == 0) fprintf(stderr, "(none) %s\n", api.why_no_drivers(api.get_output()));
    exit(2);
}

// The menus a preset does not skip. With only the output preset, its first driver (the
// system's default) plays: the library selects it with the output.
void choose_output_and_driver(const OutputMenu& menu, const SoundApi& api, const Preset& preset) {
    if (preset.output >= 0) api.set_output(preset.output);
    for (;;) {
        if (preset.output < 0) choose_output(menu, api);
        if (preset.driver >= 0) {
            use_driver(preset.driver, api);
            return;
        }
        if (preset.output >= 0 || choose_driver(api)) return;
    }
}

}  // namespace

void print_init_failure(int code) {
    // A failure the code cannot explain (no JACK server, no sound server) gets its own
    // line instead.
    const char* detail = fsound::error_detail();
    if (detail[0] != '\0') {
        printf("%s\n", detail);
    } else {
        printf("Error!\n%s\n", FMOD_ErrorString(code));
        printf(
            "The sound output could not be opened: try another driver or output, or "
            "--output nosound to play in silence.\n");
    }
}

const OutputMenu kTermOutputMenu = {
    {
        {"1 - OSS - Open Sound System\n", FSOUND_OUTPUT_OSS},
        {"2 - ESD - Elightment Sound Daemon\n", FSOUND_OUTPUT_ESD},
        {"3 - ALSA 0.9 - Advanced Linux Sound Architecture\n", FSOUND_OUTPUT_ALSA},
        {"4 - NoSound\n", FSOUND_OUTPUT_NOSOUND},
        {"5 - JACK - JACK Audio Connection Kit (or PipeWire)\n", FSOUND_OUTPUT_JACK},
    },
    {
        {"alsa", FSOUND_OUTPUT_ALSA},
        {"pulse", FSOUND_OUTPUT_ESD},
        {"oss", FSOUND_OUTPUT_OSS},
        {"nosound", FSOUND_OUTPUT_NOSOUND},
        {"jack", FSOUND_OUTPUT_JACK},
    },
};

// The window program's menu names its lines after other systems' outputs; by name they
// reach the same device families as the console's (its menu has no OSS line, the
// layer still serves it).
const OutputMenu kDeskOutputMenu = {
    {
        {"1 - Direct Sound\n", FSOUND_OUTPUT_DSOUND},
        {"2 - Windows Multimedia Waveout\n", FSOUND_OUTPUT_WINMM},
        {"3 - ASIO\n", FSOUND_OUTPUT_ASIO},
        {"4 - NoSound\n", FSOUND_OUTPUT_NOSOUND},
        {"5 - JACK - JACK Audio Connection Kit (or PipeWire)\n", FSOUND_OUTPUT_JACK},
    },
    {
        {"alsa", FSOUND_OUTPUT_WINMM},
        {"pulse", FSOUND_OUTPUT_DSOUND},
        {"oss", FSOUND_OUTPUT_OSS},
        {"nosound", FSOUND_OUTPUT_NOSOUND},
        {"jack", FSOUND_OUTPUT_JACK},
    },
};

const SoundApi& real_sound_api() {
    static const SoundApi api = {FSOUND_GetVersion,
                                 FSOUND_SetOutput,
                                 FSOUND_GetOutput,
                                 FSOUND_GetNumDrivers,
                                 FSOUND_GetDriverName,
                                 FSOUND_SetDriver,
                                 FSOUND_Init,
                                 FSOUND_GetError,
                                 fsound::why_no_drivers,
                                 getch};
    return api;
}

const char* output_name(int code) {
    for (const OutputName& o : kOutputNames) {
        if (o.code == code) return o.name;
    }
    return "";
}

int named_output(const OutputMenu& menu, const std::string& name) {
    for (const NamedOutput& n : menu.names) {
        if (name == n.name) return n.code;
    }
    return kOutputNotBuilt;
}

int init_sound(const OutputMenu& menu, synth::sint& bpm, int mixrate, const SoundApi& api,
               const Preset& preset) {
    bpm = kStartTempo;
    if (api.get_version() < kRequiredVersion) {
        printf("Error : You are using the wrong DLL version!  You should be using FMOD %.02f\n",
               kRequiredVersion);
        return 0;
    }
    choose_output_and_driver(menu, api, preset);
    if (api.init(mixrate, kChannels, 0) != 0) return 1;
    print_init_failure(api.get_error());
    return 0;
}
