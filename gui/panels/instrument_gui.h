// INSTRUMENT_GUI: the base of the instrument panels. A panel is at once a positioned
// widget (BASE: its top-left reference point in the window) and the instrument itself
// (virtual INSTRUMENT, shared with the voice class the concrete panel also derives from),
// so the knobs change the very instrument whose stream plays.
//
// How the program drives a panel (main thread only):
//   pointer input   post_event(record) for each pointer event (the panel owns the record)
//   main loop       handle_events() then refresh() on each panel an event changed
//   F2              dump_layout()
// handle_events applies the queue oldest first, each record seen once by the common
// handling here and once by the panel class's own, then frees every record.
#pragma once

#include <deque>

#include "engine/instrument.h"
#include "gui/panels/panel_event.h"
#include "gui/toolkit/layout.h"
#include "gui/toolkit/object.h"
#include "gui/toolkit/sprite.h"
#include "gui/toolkit/widget_index.h"

constexpr int WINDOW_ROWS = 625;  // text y counts upward: window row r prints at 625 - r

struct PanelKind;

class INSTRUMENT_GUI : public BASE, public virtual desk::INSTRUMENT {
  public:
    INSTRUMENT_GUI(const char* name, int x, int y, int id);
    ~INSTRUMENT_GUI() override;  // frees the widgets and any queued records

    virtual int handle_events();  // applies and frees every queued event; returns 1
    virtual int load_layout();    // prints "ID %d \n"; the panel classes then load their script
    virtual int dump_layout();    // the widgets as a layout section on standard output
    virtual int refresh();        // draws the panel (base part); returns 1

    // Every switch picture, knob angle and display picture from the instrument's values,
    // as after a state load; each panel class adds its own controls.
    virtual void show_values();

    int post_event(PANEL_EVENT* e);  // takes ownership; newest at the front; returns 1
    void show_step(int light);       // step lights: the light numbered `light` goes dark
    void show_pattern(int pattern);  // pattern and bank buttons of that pattern light up

    WidgetList widgets;               // the layout's sprites, in script order (owned)
    WidgetIndex lookup{widgets};      // the panel's controls by name, remembered
    std::deque<PANEL_EVENT*> events;  // queued records, newest at the front (owned)

  protected:
    // The common handling of every queued record, oldest first (switches, knobs,
    // pattern buttons, hover).
    void handle_common_events();
    // The panel class's own handling of one record, after the common handling of the
    // whole queue; the base has none.
    virtual void own_event(const PANEL_EVENT&) {}
    // Runs f on every queued record, oldest first.
    template <class F>
    void for_each_event(F f) {
        for (auto it = events.rbegin(); it != events.rend(); ++it) f(**it);
    }
    void free_events();  // deletes every queued record and empties the queue
    // Loads the panel's script: section kind_name of path, with the instrument number.
    void load_script(const char* path);
    LayoutTarget layout_target();  // what the layout reader and dump need

  private:
    void common_click(SPRITE& widget);
    void common_named(const PANEL_EVENT& e);
    void pattern_click(const SPRITE& widget);
    // With what the panel's kind does not hear drawn dimmed (silent_controls.h).
    void draw_pictures(const PanelKind* kind);
    void draw_labels(const PanelKind* kind);
    void draw_label(const SPRITE& label, const PanelKind* kind);
};

// Prints the readout of every held common knob (refresh, after the labels).
void print_common_readouts(desk::INSTRUMENT& part, WidgetIndex& lookup);
