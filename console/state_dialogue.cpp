#include "console/state_dialogue.h"

#include <string>

#include "console/screen.h"
#include "console/state_files.h"
#include "engine/safe_save.h"
#include "engine/state_list.h"
#include "engine/state_load.h"
#include "platform/line_mode.h"

namespace SYNTH_NS {

namespace {

bool named(NameRead r) { return r == NameRead::Name || r == NameRead::Cut; }

// Clears the screen, lists the state files and asks for a name. The name is used as
// typed: no extension is added. An empty line, Escape, Ctrl-D or the end of input backs
// out with no file touched.
NameRead ask_name(FILE* in, FILE* out, std::string* name) {
    clear_console(out);
    list_state_files(out);
    std::fputs("Escape or an empty line goes back.\n", out);
    std::fputs("Entrez le nom du fichier svp : ", out);
    std::fflush(out);
    LineMode line(in);
    const NameRead read = read_file_name(in, name);
    if (read == NameRead::Escape) line.discard_typeahead();
    return read;
}

// The key loop clears the screen right after the dialogue, so a message waits for Enter
// (or Escape) to be read.
void show(FILE* in, FILE* out, const std::string& message) {
    std::fprintf(out, "%s\nPress Enter to continue\n", message.c_str());
    std::fflush(out);
    LineMode line(in);
    if (skip_line(in) != '\n') line.discard_typeahead();
}

void report(FILE* in, FILE* out, const char* what, const std::string& name,
            const std::string& why) {
    show(in, out, std::string(what) + " [" + printable(name) + "]: " + why);
}

// A name the user did not type whole: say which file was used.
void tell_cut(FILE* in, FILE* out, const char* done, const std::string& name) {
    show(in, out, std::string("The name was cut: ") + done + " [" + printable(name) + "]");
}

}  // namespace

int load_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    const NameRead read = ask_name(in, out, &name);
    if (!named(read)) return 1;
    const std::string why = load_state_record(*instrument, name);
    if (!why.empty()) show(in, out, why);
    else if (read == NameRead::Cut) tell_cut(in, out, "loaded from", name);
    return 1;
}

int save_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    const NameRead read = ask_name(in, out, &name);
    if (!named(read)) return 1;
    std::string why;
    if (!safe_save::save(name, [instrument](FILE* f) { instrument->save_state(f); }, &why))
        report(in, out, "Cannot save state file", name, why);
    else if (read == NameRead::Cut)
        tell_cut(in, out, "saved as", name);
    return 1;
}

int load_machine_state(INSTRUMENT* instrument) { return load_machine_state(instrument, stdin, stdout); }
int save_machine_state(INSTRUMENT* instrument) { return save_machine_state(instrument, stdin, stdout); }

}  // namespace SYNTH_NS
