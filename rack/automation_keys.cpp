#include "rack/automation_keys.h"

#include <iterator>

#include "engine/compose/automation_player.h"

namespace SYNTH_NS {

namespace {

constexpr PatternKeyHelp kKeys[] = {
    {'&', "automation recording on / off: knob moves while the song plays are kept"},
    {'$', "clear the automation of the section playing"},
    {'%', "clear the selected instrument's automation in the section playing"},
    {'^', "clear the automation of its parameter last moved, in the section playing"},
    {'~', "undo the last recorded pass or automation clear"},
};

std::string who(const INSTRUMENT& i) {
    return std::string(i.kind_name) + "-" + std::to_string(i.id.get());
}

std::string section_name(int32_t section) { return "section " + std::to_string(section + 1); }

std::string cleared(int lanes, const std::string& what) {
    if (lanes == 0) return "No automation to clear " + what;
    return "Automation cleared " + what + " (" + std::to_string(lanes) +
           (lanes == 1 ? " lane)" : " lanes)") + ": ~ undoes";
}

std::string clear_last(const INSTRUMENT& selected, int32_t section) {
    const char* field = automation::last_moved(selected);
    if (field == nullptr) return "No parameter of " + who(selected) + " moved yet";
    const ParamRow* row = find_param(selected.kind_name, field);
    const std::string name = row != nullptr ? row->name : field;
    return cleared(automation::clear_param(section, selected.id.get(), field),
                   "for " + name + " of " + who(selected) + " in " + section_name(section));
}

}  // namespace

const std::vector<PatternKeyHelp>& automation_key_help() {
    static const std::vector<PatternKeyHelp> list(std::begin(kKeys), std::end(kKeys));
    return list;
}

const char* automation_lamp() { return automation::recording() ? "   AUTOMATION REC" : ""; }

bool apply_automation_key(INSTRUMENT& selected, int ch, std::string* said) {
    const int32_t section = automation::playing_section();
    switch (ch) {
        case '&':
            automation::set_recording(!automation::recording());
            *said = automation::recording() ? "Automation recording on: knob moves are kept"
                                            : "Automation recording off";
            return true;
        case '$':
            *said = cleared(automation::clear_section(section), "in " + section_name(section));
            return true;
        case '%':
            *said = cleared(automation::clear_instrument(section, selected.id.get()),
                            "for " + who(selected) + " in " + section_name(section));
            return true;
        case '^':
            *said = clear_last(selected, section);
            return true;
        case '~':
            *said = automation::undo() ? "Automation: the last recorded pass or clear undone"
                                       : "No automation to undo";
            return true;
        default:
            return false;
    }
}

}  // namespace SYNTH_NS
