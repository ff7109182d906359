// The prose of the three manual pages. Options are not written here: they come from the
// tables that --help prints (audio/option_table.cpp, render/options.cpp).
#include "pages.h"

#include "console/key_reference.h"
#include "options.h"
#include "rack/options.h"

namespace {

// Both tables have rows of name, value placeholder (null for a switch) and help.
template <typename Row>
std::vector<ManOption> man_options(const Row* rows, int count) {
    // Works on either table because both row types name their columns alike. The rows keep the
    // table's order, so the page lists options as --help does.
    std::vector<ManOption> list;
    // A switch has a null value, and a std::string must not be built from a null pointer, so it
    // becomes the empty string that marks a switch in ManOption.
    for (int i = 0; i < count; ++i)
        list.push_back({rows[i].name, rows[i].value != nullptr ? rows[i].value : "", rows[i].help});
    return list;
}

// Shared by the synthterm and synthdesk pages, which therefore list the same options.
std::vector<ManOption> program_options() { return man_options(options::kRows, options::kRowCount); }

// A row added to kOptionHelp reaches both this page and --help without a change here.
std::vector<ManOption> render_options() {
    return man_options(synthrender::kOptionHelp, synthrender::kOptionHelpCount);
}

// "usage: PROGRAM [--a] [--b N]\n" as "[--a] [--b N]".
std::string program_synopsis(const char* program) {
    // The line comes from the options code, so only its head and its newline are taken off here.
    const std::string line = options::usage_line(program);
    // For synthterm the head is "usage: synthterm ", 17 characters, and the synopsis starts at the
    // 18th.
    const std::string head = std::string("usage: ") + program + " ";
    // A line that does not start with this head is kept whole rather than cut at a wrong place.
    std::string rest = line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : line;
    // back() on an empty string is undefined, so emptiness is tested first.
    if (!rest.empty() && rest.back() == '\n') rest.pop_back();
    return rest;
}

// First paragraph of the synthterm and synthdesk pages, so it has to hold for both. The quoted
// pieces join with nothing between them: each one needs its own trailing space.
const char* const kRack =
    "The rack holds five instruments that play at once, each a looping step pattern on one "
    "tempo (133 beats per minute at start): two TB303 acid bass lines, two TB808 drums and an "
    "OSC three-oscillator synth, each through an effect chain of envelope, distortion, LFO, "
    "noise, resonant filter, clipping and volume that is tweaked while the music plays.";

const char* const kMenus =
    "Without options, two menus on the terminal come first: the output menu (a key from 1 to 5 "
    "chooses the sound system; 4 is NoSound, a silent clock for a machine without sound) and "
    "then the driver menu of that output (1 is the system's default device; Escape goes back to "
    "the output menu). Escape in the output menu quits. --output and --driver skip the menus.";

// The comma after "--help-midi." ends the first paragraph. Without it the two literals would join
// into one.
const ManSection kOutputs = {
    "OUTPUTS",
    {"alsa: ALSA's PCM devices (default first). pulse: the sound server's sinks (PulseAudio or "
     "PipeWire). oss: /dev/dsp devices. nosound: no sound at real-time pace. jack: a JACK "
     "client with one port pair per instrument, a master pair, MIDI in and clock out; see "
     "--help-midi.",
     "When the chosen output cannot start (no sound server, no device, no JACK server) the "
     "program says in one line what is missing and what to try, such as --output nosound, "
     "and exits with a non-zero status."}};

// For the two interactive programs. synthrender has its own section, because its status 1 means a
// file that cannot be read or written.
const ManSection kExit = {
    "EXIT STATUS",
    {"0 when the user quits; 2 for a bad command line; 1 or 255 when the sound output or the "
     "window cannot be opened."}};

// Closes all three pages.
const ManSection kLicence = {
    "COPYRIGHT",
    {"synthrack is free software under the GNU General Public License, version 2 or (at your "
     "option) any later version. There is NO WARRANTY."}};

std::string upper_title(const std::string& title) {
    std::string s = "KEYS: " + title;
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// The key reference "?" shows, one section per part of it.
std::vector<ManSection> key_sections() {
    std::vector<ManSection> list;
    for (const console::KeySection& s : console::key_reference()) {
        ManSection section{upper_title(s.title), {}, {}};
        for (const console::KeyHelp& k : s.keys) section.items.push_back({k.keys, "", k.what});
        list.push_back(section);
    }
    return list;
}

std::vector<ManSection> synthterm_sections() {
    std::vector<ManSection> list = key_sections();
    list.insert(list.begin(), kOutputs);
    for (const ManSection& s :
         {kExit, ManSection{"SEE ALSO", {"synthdesk(1), synthrender(1)"}, {}}, kLicence})
        list.push_back(s);
    return list;
}

ManPage synthterm_page() {
    return {"synthterm",
            "play the synthrack rack of five instruments from the console",
            {program_synopsis("synthterm")},
            {kRack, kMenus,
             "The screen then shows the state of every instrument and the keys of the selected "
             "one: TAB selects the next instrument, F1 loads and F2 saves its state (a .sta "
             "file of the working directory), x quits. The first line says what makes a sound "
             "with the instrument selected (every instrument starts off); ? shows every key, as "
             "the KEYS sections below list them."},
            program_options(),
            synthterm_sections()};
}

ManPage synthdesk_page() {
    return {
        "synthdesk",
        "play the synthrack rack of five instruments in an OpenGL window",
        {program_synopsis("synthdesk")},
        {kRack, kMenus,
         "Started without a terminal (from the desktop's menu, or with standard input "
         "redirected) nobody can answer the menus: it plays through the output last chosen in "
         "them or with --output, if it opens, else the first output that opens (pulse, "
         "alsa, jack, oss), or in silence when none does.",
         "Then an 800x625 window opens with the five instruments stacked as panels: drag a "
         "knob up or down, click switches, step keys and pattern keys (a pattern clicked "
         "starts at the next bar line, with Shift at the next step; Shift and a click on a "
         "drum's step key steps its velocity round; Insert / Delete make the pattern under "
         "the pointer a step longer / shorter, PageDown / PageUp turn the step keys' page of "
         "eight steps). \\ opens the song strip "
         "over the lowest panel, edited with the keys of synthterm's song page (KEYS: SONG "
         "PAGE in synthterm(1)); ' and \" queue the next and previous pattern of the panel "
         "under the pointer to the bar, & copies its pattern into an empty slot, % switches "
         "its power at the bar. Over a panel, @ turns "
         "automation recording on and off (knob moves while the song plays are kept and "
         "played on every pass); ^ then s clears the section's automation, ^ i the panel's, "
         "^ p its parameter last moved, ^ u undoes the last recorded pass or clear. Escape "
         "quits (or closes the strip), F1 "
         "toggles full screen, ? shows every key of the window over the panel under the pointer "
         "(? again: the next page; Escape closes it). It needs a display (DISPLAY) with OpenGL. "
         "SIGINT, SIGTERM "
         "and SIGHUP end start-up at once; in the window they close it as its close button "
         "does, and a second one ends it at once."},
        program_options(),
        {kOutputs,
         {"FILES",
          {"RC/OSC.RC, RC/TB303.RC, RC/TB808.RC (layout scripts), OPENGL.TXP (picture "
           "archive) and Test.ttf (font): each is read from the working directory when it is "
           "there, else from /usr/share/synthrack, where Test.ttf is DejaVu Sans from the "
           "fonts-dejavu-core package. One that is missing, damaged, not a regular file (a FIFO, a "
           "device) or far too big stops start-up with one line naming it. Saved states (.sta) go "
           "to the working directory."}},
         kExit,
         {"SEE ALSO", {"synthterm(1), synthrender(1)"}},
         kLicence}};
}

ManPage synthrender_page() {
    return {"synthrender",
            "render synthrack instruments to a WAV file, faster than real time",
            {synthrender::kUsageForms[0], synthrender::kUsageForms[1], synthrender::kUsageForms[2]},
            {"Renders one instrument, or the whole rack of synthterm or synthdesk (--desk), to a "
             "16-bit stereo WAV file at 44100 frames per second. The file is written as it "
             "renders, so a long render takes no more memory than a short one.",
             "Fields are those of the instruments, set by name; the instrument ids of a rack, in "
             "creation order, are TB808-0, TB303-1, OSC-2, TB303-3, TB808-4 for synthdesk and "
             "TB303-0, TB303-1, TB808-2, TB808-3, OSC-4 for synthterm."},
            render_options(),
            {{"EXAMPLES",
              {"synthrender --kind TB808 --desk --bpm 128 --set 'Patterns[0][0]=1' --frames "
               "176400 -o kick.wav",
               "synthrender --rack --desk --frames 441000 --stems stems -o loop.wav"}},
             {"EXIT STATUS",
              {"0 on success, 1 when a file cannot be read or written, 2 for a bad "
               "command line."}},
             {"SEE ALSO", {"synthterm(1), synthdesk(1)"}},
             kLicence}};
}

}  // namespace

// Names must match exactly, case included. `page` is written without a null test, so the caller
// has to pass a real object.
bool man_page(const std::string& program, ManPage* page) {
    if (program == "synthterm") {
        *page = synthterm_page();
    } else if (program == "synthdesk") {
        *page = synthdesk_page();
    } else if (program == "synthrender") {
        *page = synthrender_page();
    } else {
        // *page keeps its former content for an unknown name.
        return false;
    }
    return true;
}
