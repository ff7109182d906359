#include "rack/automation_keys.h"

#include <iterator>

#include "engine/compose/automation_player.h"

namespace SYNTH_NS {

namespace {

// "@" switches recording; "^" opens a choice that the next key makes (the keyboard has
// few characters left, and a clear is not something to hit by accident).
constexpr int kRecordKey = '@';
constexpr int kClearKey = '^';

constexpr AutomationKeyHelp kKeys[] = {
    {"@", "automation recording on / off: knob moves while the song plays are kept"},
    {"^ s", "clear the automation of the section playing"},
    {"^ i", "clear the selected instrument's automation in the section playing"},
    {"^ p", "clear the automation of its parameter last moved, in the section playing"},
    {"^ u", "undo the last recorded pass or automation clear"},
};

bool g_choosing = false;  // "^" was pressed: the next key chooses (interface thread)

std::string who(const INSTRUMENT& i) {
    return std::string(i.kind_name) + "-" + std::to_string(i.id.get());
}

std::string section_name(int32_t section) { return "section " + std::to_string(section + 1); }

std::string cleared(int lanes, const std::string& what) {
    if (lanes == 0) return "No automation to clear " + what;
    return "Automation cleared " + what + " (" + std::to_string(lanes) +
           (lanes == 1 ? " lane)" : " lanes)") + ": ^ u undoes";
}

std::string clear_last(const INSTRUMENT& selected, int32_t section) {
    const char* field = automation::last_moved(selected);
    if (field == nullptr) return "No parameter of " + who(selected) + " moved yet";
    const ParamRow* row = find_param(selected.kind_name, field);
    const std::string name = row != nullptr ? row->name : field;
    return cleared(automation::clear_param(section, selected.id.get(), field),
                   "for " + name + " of " + who(selected) + " in " + section_name(section));
}

// The key after "^".
std::string choose(const INSTRUMENT& selected, int ch) {
    const int32_t section = automation::playing_section();
    switch (ch) {
        case 's':
            return cleared(automation::clear_section(section), "in " + section_name(section));
        case 'i':
            return cleared(automation::clear_instrument(section, selected.id.get()),
                           "for " + who(selected) + " in " + section_name(section));
        case 'p':
            return clear_last(selected, section);
        case 'u':
            return automation::undo() ? "Automation: the last recorded pass or clear undone"
                                      : "No automation to undo";
        default:
            return "Automation left as it was";
    }
}

}  // namespace

const std::vector<AutomationKeyHelp>& automation_key_help() {
    static const std::vector<AutomationKeyHelp> list(std::begin(kKeys), std::end(kKeys));
    return list;
}

const char* automation_lamp() { return automation::recording() ? "   AUTOMATION REC" : ""; }

bool apply_automation_key(INSTRUMENT& selected, int ch, std::string* said) {
    if (g_choosing) {
        g_choosing = false;
        *said = choose(selected, ch);
        return true;
    }
    if (ch == kClearKey) {
        g_choosing = true;
        *said = "Automation: s clears the section playing, i " + who(selected) +
                "'s lanes in it, p its parameter last moved, u undoes; any other key nothing";
        return true;
    }
    if (ch != kRecordKey) return false;
    automation::set_recording(!automation::recording());
    *said = automation::recording() ? "Automation recording on: knob moves are kept"
                                    : "Automation recording off";
    return true;
}

}  // namespace SYNTH_NS
