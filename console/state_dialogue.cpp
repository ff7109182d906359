#include "console/state_dialogue.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "console/message_line.h"
#include "console/screen.h"
#include "console/state_files.h"
#include "platform/line_mode.h"
#include "storage/file_identity.h"
#include "storage/guarded_save.h"
#include "storage/state_list.h"
#include "storage/state_load.h"

namespace SYNTH_NS {

namespace {

std::string label(INSTRUMENT& i) {
    return std::string(i.kind_name) + "-" + std::to_string(i.id.get());
}

bool named(NameRead r) { return r == NameRead::Name || r == NameRead::Cut; }

// Clears the screen, lists the state files and asks for a name. The name is used as
// typed: no extension is added. An empty line, Escape, Ctrl-D or the end of input backs
// out with no file touched, whatever was typed before them.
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

// A yes-or-no question. On a terminal one key answers, without Enter: only y (or Y) says
// yes; what was typed with it is dropped so it cannot act as keys. Other
// input is read as a line: only y says yes; an empty line, Escape, Ctrl-D and anything
// else say no.
bool confirm(FILE* in, FILE* out, const std::string& question) {
    std::fprintf(out, "%s (y/n) ", question.c_str());
    std::fflush(out);
    if (isatty(fileno(in))) {
        const int key = std::getc(in);
        // What came with the key belongs to it: an Enter typed by habit (it would dismiss
        // the next message unread), the rest of an escape sequence.
        tcflush(fileno(in), TCIFLUSH);
        return key == 'y' || key == 'Y';
    }
    LineMode line(in);
    int c = std::getc(in);
    while (c == ' ' || c == '\t') c = std::getc(in);
    const bool yes = c == 'y' || c == 'Y';
    if (c != '\n' && c != 27 && c != 4 && c != EOF) c = skip_line(in);
    if (c == 27) line.discard_typeahead();
    return yes;
}

// A name the user did not type whole is used only once confirmed: it may name another file.
bool cut_name_confirmed(FILE* in, FILE* out, NameRead read, const char* verb,
                        const std::string& name) {
    return read != NameRead::Cut ||
           confirm(in, out,
                   std::string("The name was cut at the first blank or 79 characters: ") + verb +
                       " [" + printable(name) + "]?");
}

}  // namespace

// A file that is there is replaced only if it is a record of ours and the user says so.
bool may_replace(FILE* in, FILE* out, const std::string& name) {
    const file_identity::Identity id = file_identity::identify(name);
    const std::string refusal = file_identity::refusal(id);
    if (!refusal.empty()) {
        show(in, out, "[" + printable(name) + "] " + refusal);
        return false;
    }
    return !id.ours ||
           confirm(in, out, "[" + printable(name) + "] exists (" + id.what + "). Replace it?");
}

int load_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    const NameRead read = ask_name(in, out, &name);
    if (!named(read) || !cut_name_confirmed(in, out, read, "load from", name)) return 1;
    const std::string why = load_state_record(*instrument, name);
    if (!why.empty()) show(in, out, why);
    if (why.empty())
        console::show_message("Loaded " + console::full_path(name) + " into " + label(*instrument));
    return 1;
}

int save_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out) {
    std::string name;
    const NameRead read = ask_name(in, out, &name);
    if (!named(read) || !cut_name_confirmed(in, out, read, "save as", name) ||
        !may_replace(in, out, name))
        return 1;
    const safe_save::Guarded saved =
        safe_save::save_guarded(name, [instrument](FILE* f) { instrument->save_state(f); });
    if (saved.outcome == safe_save::Guarded::NotOurs)
        show(in, out, "[" + printable(name) + "] " + saved.why);
    else if (!saved.saved())
        report(in, out, "Cannot save state file", name, saved.why);
    else
        console::show_message("Saved " + label(*instrument) + " as " + console::full_path(name));
    return 1;
}

int load_machine_state(INSTRUMENT* instrument) {
    return load_machine_state(instrument, stdin, stdout);
}
int save_machine_state(INSTRUMENT* instrument) {
    return save_machine_state(instrument, stdin, stdout);
}

}  // namespace SYNTH_NS
