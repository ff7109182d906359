// The window's side of each instrument kind: the panel made for it and the layout script
// that panel reads. Keyed by the engine's kind descriptor, which knows nothing of panels.
#pragma once

#include "engine/tables/kinds.h"
#include "gui/panels/instrument_gui.h"

struct PanelKind {
    const desk::KindDescriptor* kind;
    const char* script;  // the layout script, relative to the working directory
    INSTRUMENT_GUI* (*make)(const char* name, int x, int y, int id);
    // What the panel shows besides its instrument, redrawn when it changes.
    bool shows_master_level;    // the rack's level and clip lamp
    bool shows_play_state;      // the play and sync state, the output's state
    bool shows_link_lamp;       // whether the rack is in a Link session
    bool shows_takes;           // the REC lamp, and the lines of recording and MIDI export
    bool holds_rack_box;        // its name box saves and loads the rack (the topmost such panel)
    const char* const* silent;  // what its voice does not hear (silent_controls.h), or null
};

// The panel kind of an instrument kind; null for a kind without a panel.
const PanelKind* panel_kind(const desk::KindDescriptor& kind);

// The panel kind of a panel; null for a panel whose instrument has no kind.
const PanelKind* panel_kind_of(const INSTRUMENT_GUI& panel);

// A new panel of that kind named `name` at (x, y), built as its constructor builds it
// (layout script loaded); null for a kind without a panel.
INSTRUMENT_GUI* make_panel(const desk::KindDescriptor& kind, const char* name, int x, int y,
                           int id);
