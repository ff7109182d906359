// Start-up checks of synthdesk's data files. The readers themselves follow their rules
// (an unknown picture shows the bank's first one, a missing section gives no widgets),
// which is right for a single odd entry but turns a damaged or wrong file into a white
// window. These checks end start-up instead, with one line naming the file and what it
// seems to be, and status -1 like the other data-file failures.
// Main thread, during start-up.
#pragma once

#include <string>
#include <vector>

class PIXBANK;

// The pictures the panels ask for by name, besides those of the layout scripts.
extern const char* const kPanelPictures[];

// "" when the bank read from `path` holds every picture the panels need; else the line.
std::string archive_problem(const PIXBANK& bank, const std::string& path);
// "" when every panel got widgets from its layout script; else the line. One entry per
// panel: its kind (the script's section), the script its panel kind reads and its widget
// count.
struct PanelLayout {
    std::string kind;
    std::string script;  // relative to the data directory, as the panel kinds give it
    size_t widgets;
};
std::string layout_problem(const std::vector<PanelLayout>& panels);

// Prints the line on standard error and ends the process with status -1 if there is one.
void stop_on_problem(const std::string& problem);
