#include "console/rack_dialogue.h"

#include <string>

#include "console/message_line.h"
#include "console/screen.h"
#include "console/state_dialogue.h"
#include "console/state_files.h"
#include "platform/line_mode.h"
#include "storage/rack_file.h"
#include "storage/recovery.h"

namespace console {

namespace {

// The key loop clears the screen right after the dialogue, so a message waits for Enter.
void show(FILE* in, FILE* out, const std::string& message) {
    std::fprintf(out, "%s\nPress Enter to continue\n", message.c_str());
    std::fflush(out);
    LineMode line(in);
    // skip_line also stops at Escape, Ctrl-D or the end of input; only a real Enter leaves the
    // typeahead alone.
    if (skip_line(in) != '\n') line.discard_typeahead();
}

// Clears the screen, lists the rack files and asks for a name. Empty on backing out or
// on a cut name (after saying so).
std::string ask_rack_name(FILE* in, FILE* out, const char* title) {
    clear_console(out);
    std::fprintf(out, "%s\n", title);
    list_records(out, "*.rack", "rack file");
    std::fputs("Escape or an empty line goes back.\n", out);
    std::fputs("Rack file name: ", out);
    std::fflush(out);
    std::string name;
    NameRead read;
    {
        LineMode line(in);
        read = read_file_name(in, &name);
        if (read == NameRead::Escape) line.discard_typeahead();
    }
    if (read == NameRead::Cut) {
        show(in, out,
             "The name was cut at [" + printable(name) +
                 "]: no file was touched. Type a name of one word, at most 79 characters.");
        return "";
    }
    return read == NameRead::Name ? name : "";
}

// Loading over changes not saved asks first; they are on disk (the recovery rack) before
// the question, and stay there unless a rack is loaded over them.
bool may_load_over(Rack& rack, FILE* in, FILE* out) {
    term::RackKeeper* keeper = rack.keeper;
    if (keeper == nullptr || !keeper->unsaved()) return true;
    const bool kept = keeper->keep_now();
    clear_console(out);
    std::fprintf(out,
                 "The rack has unsaved changes%s.\nPress y to load another rack over them, any "
                 "other key to go back.\n",
                 kept ? (", kept in " + printable(keeper->path())).c_str() : "");
    std::fflush(out);
    const int key = std::fgetc(in);
    LineMode line(in);
    line.discard_typeahead();  // the rest of an arrow or function key
    return key == 'y' || key == 'Y';
}

}  // namespace

void load_rack_dialogue(Rack& rack, FILE* in, FILE* out) {
    if (!may_load_over(rack, in, out)) return;
    const std::string name =
        ask_rack_name(in, out, "LOAD THE RACK (every instrument and the tempo) FROM:");
    if (name.empty()) return;
    const std::string why = term::load_rack(name, rack.list);
    if (!why.empty()) return show(in, out, why + "\nThe rack is unchanged.");
    show_message("Rack loaded from " + full_path(name));
    if (rack.keeper != nullptr) rack.keeper->mark_saved();
}

void save_rack_dialogue(Rack& rack, FILE* in, FILE* out) {
    const std::string name =
        ask_rack_name(in, out, "SAVE THE RACK (every instrument and the tempo) AS:");
    if (name.empty() || !term::may_replace(in, out, name)) return;
    const std::string why = term::save_rack(name, rack.list);
    if (!why.empty()) return show(in, out, why);
    show_message("Rack saved as " + full_path(name));
    if (rack.keeper != nullptr) rack.keeper->mark_saved();
}

// Every rack left behind is asked about in turn, the newest first. Once one is restored
// the others are moved aside unasked: only one can be the rack, and none is lost.
std::string offer_kept_rack(Rack& rack, bool restore, int (*read_key)(), FILE* out) {
    term::RackKeeper* keeper = rack.keeper;
    if (keeper == nullptr || !keeper->kept()) return "";
    std::string said;
    bool restored = false;
    while (keeper->kept()) {
        const std::string offered = keeper->offered_path();
        bool take = restore && !restored;
        if (!restore && !restored) {
            clear_console(out);
            std::fprintf(out,
                         "Unsaved changes of an earlier run of synthterm are kept in\n  %s\n"
                         "Press r to restore them, any other key to start with a new rack.\n",
                         printable(offered).c_str());
            std::fflush(out);
            const int key = read_key();
            take = key == 'r' || key == 'R';
        }
        const std::string why = take ? keeper->restore() : "";
        if (take && why.empty()) {
            restored = true;
            said = "The unsaved rack of the last run is restored.";
            continue;
        }
        const std::string aside = keeper->put_aside();
        const std::string moved =
            aside.empty() ? keeper->trouble() : "The kept rack was moved to " + printable(aside);
        if (aside.empty() && !keeper->trouble().empty()) {
            said += (said.empty() ? "" : " - ") + moved;
            break;  // left where it is for the next start
        }
        said += (said.empty() ? "" : " - ") + (why.empty() ? moved : why + " - " + moved);
    }
    return said;
}

}  // namespace console
