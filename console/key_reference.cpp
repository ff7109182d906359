#include "console/key_reference.h"

#include <cmath>

#include "console/arm_keys.h"
#include "console/compose_keys.h"
#include "console/gesture_keys.h"
#include "console/key_map.h"
#include "console/screen_fit.h"
#include "console/song_keys.h"
#include "console/tracker_keys.h"
#include "engine/tables/param_table.h"

namespace console {

namespace {

using term::ParamRow;
using term::ParamType;

int page = -1;  // the page shown; -1 while the reference is closed

// "azertyui" as "a z e r t y u i".
std::string spaced(const char* keys) {
    std::string out;
    for (const char* k = keys; *k != '\0'; ++k) {
        if (!out.empty()) out += ' ';
        out += *k;
    }
    return out;
}

std::string amount(const ParamRow& row) {
    char text[48];
    std::snprintf(text, sizeof text, " %g%s%s", static_cast<double>(std::fabs(row.step)),
                  row.unit[0] != '\0' ? " " : "", row.unit);
    return text;
}

void step_help(const ParamRow& row, KeyHelps* out) {
    const std::string steps = "steps 1-" + std::to_string(row.count);
    if (row.type == ParamType::StepHit) {
        out->push_back({spaced(row.raise_keys), steps + ": hit / rest"});
        if (row.lower_keys[0] != '\0')
            out->push_back(
                {spaced(row.lower_keys), steps + ": velocity normal, accent, soft, off in turn"});
        return;
    }
    out->push_back({spaced(row.raise_keys), steps + ": note up 1 Hz (note mode: a semitone)"});
    if (row.lower_keys[0] != '\0')
        out->push_back(
            {spaced(row.lower_keys), steps + ": note down 1 Hz (note mode: a semitone)"});
}

// A row's keys as its table gives them: Raise / Lower (the sign of the step says which
// way each moves the value), a switch's Toggle, the pattern's step keys.
KeyHelps param_help(const term::ParamRows& rows) {
    KeyHelps list;
    for (const ParamRow* row : rows) {
        if (row->raise_keys[0] == '\0') continue;
        if (row->is_step()) {
            step_help(*row, &list);
        } else if (row->type == ParamType::Toggle) {
            list.push_back({row->raise_keys, std::string(row->name) + " on / off"});
        } else if (row->lower != nullptr && row->lower_keys[0] != '\0') {
            const char* way = row->step < 0 ? " down / up" : " up / down";
            list.push_back({std::string(row->raise_keys) + " / " + row->lower_keys,
                            row->name + std::string(way) + amount(*row)});
        } else {
            list.push_back({row->raise_keys, std::string(row->name) + " next"});
        }
    }
    return list;
}

std::vector<KeySection> gather() {
    KeySection every{"Every instrument (the selected one)", map_key_help()};
    every.keys.push_back(
        {"?", "this key reference; ? again for its next page, any other key back"});
    for (const KeyHelp& k : param_help(term::common_param_rows())) every.keys.push_back(k);
    for (const KeyHelp& k : arm_key_help()) every.keys.push_back(k);
    std::vector<KeySection> list{
        every,
        {"Notes and patterns (the selected instrument's)", compose_key_help()},
        {"Tracker entry", tracker_key_help()},
        {"Step gestures (a TB303's or the OSC's entry step)", gesture_key_help()},
        {"Banks (the selected instrument's)", bank_key_help()},
        {"Song page (its keys while it is open)", song_page_key_help()},
        {"Automation (recorded knob moves, the selected instrument's)", automation_key_helps()}};
    for (const char* kind : {"TB808", "TB303", "OSC"})
        list.push_back({kind, param_help(term::kind_param_rows(kind))});
    return list;
}

// The reference as the page prints it, one line each.
std::vector<std::string> page_lines() {
    std::vector<std::string> lines;
    for (const KeySection& s : key_reference()) {
        lines.push_back(s.title + ":");
        for (const KeyHelp& k : s.keys) {
            char line[256];
            if (k.keys.size() > 11) {  // a row of step keys: what it does goes under it
                lines.push_back("  " + k.keys);
                std::snprintf(line, sizeof line, "  %-11s %s", "", k.what.c_str());
            } else {
                std::snprintf(line, sizeof line, "  %-11s %s", k.keys.c_str(), k.what.c_str());
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Splits the lines into pages of at most `rows` rows at this width; a section's title
// goes on the page of its first key.
std::vector<std::vector<std::string>> pages(int rows, int columns) {
    const std::vector<std::string> lines = page_lines();
    std::vector<std::vector<std::string>> out(1);
    int used = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int need = rows_taken(line, columns);  // the rows the line fills
        const bool title = line[0] != ' ' && n + 1 < lines.size();
        const int keep = title ? need + rows_taken(lines[n + 1], columns) : need;
        if (used + keep > rows && !out.back().empty()) {
            out.emplace_back();
            used = 0;
        }
        out.back().push_back(line);
        used += need;
    }
    return out;
}

// Markdown cells: each key in backticks ("`b` / `n`").
// One key as code in a table cell: a "|" escaped (it would end the cell), a backquote
// between double ones.
std::string markdown_key(const std::string& key) {
    std::string escaped;
    for (char c : key) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    if (key.find('`') != std::string::npos) return "`` " + escaped + " ``";
    return "`" + escaped + "`";
}

std::string markdown_keys(const std::string& keys) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = keys.find(" / ", from)) != std::string::npos; from = at + 3)
        out += markdown_key(keys.substr(from, at - from)) + " / ";
    return out + markdown_key(keys.substr(from));
}

}  // namespace

const std::vector<KeySection>& key_reference() {
    static const std::vector<KeySection> list = gather();
    return list;
}

bool reference_key(const Key& key) {
    if (key.kind == Key::Plain && key.code == '?') return ++page, true;
    page = -1;
    return false;
}

bool print_reference_page(int rows, int columns) {
    if (page < 0) return false;
    const std::vector<std::vector<std::string>> all =
        pages(rows - 2, columns);  // a title, and the end
    if (page >= static_cast<int>(all.size())) {
        page = -1;
        return false;
    }
    std::printf("KEYS, page %d of %zu: ? next page, any other key back to the rack\n", page + 1,
                all.size());
    for (const std::string& line : all[static_cast<size_t>(page)])
        std::printf("%s\n", line.c_str());
    return true;
}

void print_key_markdown(FILE* out) {
    for (const KeySection& s : key_reference()) {
        std::fprintf(out, "### %s\n\n| Key | Does |\n|---|---|\n", s.title.c_str());
        for (const KeyHelp& k : s.keys)
            std::fprintf(out, "| %s | %s |\n", markdown_keys(k.keys).c_str(), k.what.c_str());
        std::fprintf(out, "\n");
    }
}

}  // namespace console
