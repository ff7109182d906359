#include "console/state_dialogue.h"

#include <string>

#include "platform/line_mode.h"
#include "console/screen.h"
#include "console/state_files.h"
#include "engine/safe_save.h"

namespace SYNTH_NS {

namespace {

// Clears the screen, lists the state files and asks for a name. The name is used as
// typed: no extension is added. An empty line or the end of input backs out with no
// file touched.
bool ask_name(FILE* in, FILE* out, std::string* name) {
    clear_console(out);
    list_state_files(out);
    std::fputs("Entrez le nom du fichier svp : ", out);
    std::fflush(out);
    LineMode line(in);
    return read_file_name(in, name) == NameRead::Name;
}

// The key loop clears the screen right after the dialogue, so a failure waits for Enter
// to be read.
void report(FILE* in, FILE* out, const char* what, const std::string& name,
            const std::string& why) {
    std::fprintf(out, "%s [%s]: %s\nPress Enter to continue\n", what, printable(name).c_str(),
                 why.c_str());
    std::fflush(out);
    LineMode line(in);
    skip_line(in);
}

}  // namespace

int load_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    if (!ask_name(in, out, &name)) return 1;
    std::string why;
    FILE* file = open_regular_file(name, &why);
    if (file == nullptr) {
        report(in, out, "Cannot open state file", name, why);
        return 1;
    }
    instrument->load_state(file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // What was read before the error is applied, as for a short file.
    if (failed) report(in, out, "Cannot read all of state file", name, "read error");
    return 1;
}

int save_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    if (!ask_name(in, out, &name)) return 1;
    std::string why;
    if (!safe_save::save(name, [instrument](FILE* f) { instrument->save_state(f); }, &why))
        report(in, out, "Cannot save state file", name, why);
    return 1;
}

int load_machine_state(INSTRUMENT* instrument) { return load_machine_state(instrument, stdin, stdout); }
int save_machine_state(INSTRUMENT* instrument) { return save_machine_state(instrument, stdin, stdout); }

}  // namespace SYNTH_NS
