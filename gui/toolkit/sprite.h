// Widgets: RECTANGLE (a BASE with a size), SPRITE (a picture of the texture bank drawn
// centred on its position, optionally through a mask and rotated), LABEL, the widget
// lookups by name and by position, the label fields and the 2-D drawing frame.
//
// How a panel uses it:
//   - its `widgets` is a WidgetList filled by load_rc (layout.h), in script order;
//   - find_exact("SLD_3_NOTE_INSTRUMENT_1", widgets) or find_matching("SLD_1_BASE", "",
//     widgets) find controls; both skip label items; a panel asks through its
//     WidgetIndex (widget_index.h), which remembers the answers;
//   - refresh draws widgets from the last to the first with draw() between
//     begin_2d(0, 0, 800, 625) and end_2d(); label items (instance name contains
//     "LABEL") are not drawn but printed, with label_text/label_link/label_flag;
//   - knobs turn by setting `angle`, buttons switch pictures with set_name();
//   - pointer input finds the widget under the pointer with
//     widget_under_pointer(panels, x, y) and panel_under_pointer(panels, x, y), where
//     panels is any std::vector of pointers to objects with a `widgets` member.
//
// Logic (names, hit rule, lookups, label fields) is GL-free (toolkit_core); draw,
// draw_quad, begin_2d and end_2d live in toolkit_gl and need the window's GL context.
#pragma once

#include <string>
#include <vector>

#include "object.h"

class SPRITE;
using WidgetList = std::vector<SPRITE*>;  // a panel's widgets, in layout-script order

class RECTANGLE : public BASE {
  public:
    RECTANGLE(float x, float y, float z, float width, float height, float depth,
              const char* name = nullptr);

    float width;   // drawn and hit over x +- width
    float height;  // drawn and hit over y +- height
    float depth;   // stored only
};

class SPRITE : public RECTANGLE {
  public:
    // attr1..attr3, scale and attr4 are stored only (0, 0, 0, 1.0 and 0 everywhere).
    SPRITE(const char* name, int x, int y, int attr1, int attr2, int attr3, float scale, int angle,
           int attr4);

    int update() override;  // change tracking (angle, position); returns 0
    int draw();             // GL: the picture `name` (through `mask`), rotated; returns 0
    int contains(int px, int py) const;  // 1 when (px, py) hits the sprite, else 0

    int hover = 0;    // 1 while the pointer is over the widget
    int pressed = 0;  // 1 while the left button holds the widget
    int last_x;       // position at the last draw, whole pixels
    int last_y;
    int changed = 0;                 // set by update when angle or position moved; cleared by draw
    int picture_changed = 0;         // set by update when the requested picture name differs
    float scale;                     // constructor attribute, stored only
    int angle;                       // rotation in whole degrees, clockwise on the screen
    int last_angle;                  // angle at the last draw
    int mask = 0;                    // texture-bank index of the mask picture; 0: no mask
    int attr[4];                     // constructor attributes, stored only
    std::string requested_picture;   // the constructor's name (change tracking)
    std::string current_picture;     // the picture name tracked as drawn
    char mask_name[NAME_SIZE] = {};  // mask picture name; filled by dump_layout
};

class LABEL : public SPRITE {
  public:
    // A sprite named "IMG_001" placed at (x, y); the text is not kept (labels that the
    // user sees are layout items whose name contains "LABEL", printed by the panels).
    LABEL(const char* text, int x, int y, int a, int b, int c);
    int update() override;            // does nothing, returns 0
    void set_text(const char* text);  // keeps nothing

    int label_attr[3];  // stored only
};

// Label item fields of an instance name "LABEL_x;text;link;flag;_INSTRUMENT_n",
// counted between the ';' separators. An empty result means "none".
std::string label_text(const char* instance_name);  // 2nd field; "" if fewer than two ';'
std::string label_link(const char* instance_name);  // 3rd field; "" if fewer than three ';'
std::string label_flag(const char* instance_name);  // 4th field; "" if fewer than four ';'

// A layout label item: its instance name contains "LABEL". Labels are printed, never
// drawn as pictures, and no lookup by name returns one.
bool is_label_item(const SPRITE& w);

// Lookups over a panel's widgets; the first match in list order wins, and widgets
// whose names contain "LABEL" are never returned. nullptr when nothing matches.
SPRITE* find_exact(const char* name, const WidgetList& widgets);
// Matches when the item-name stem (instance name minus its last 13 characters)
// contains pattern and the full instance name differs from exclude ("" excludes none).
SPRITE* find_matching(const char* pattern, const char* exclude, const WidgetList& widgets);

// The first widget of the list hit by (px, py), skipping pictures whose name contains
// "BACK"; nullptr if none.
SPRITE* widget_hit(const WidgetList& widgets, int px, int py);

// The first widget hit, searching panels in order and each panel's widgets in order.
template <class Panel>
SPRITE* widget_under_pointer(const std::vector<Panel*>& panels, int px, int py) {
    for (Panel* p : panels)
        if (SPRITE* w = widget_hit(p->widgets, px, py)) return w;
    return nullptr;
}

// The one answer of the panel lookups below when no panel is meant. Every caller tests
// for it before it indexes panels: an index past the end once read a panel that does not
// exist whenever a key was pressed over no control.
constexpr int NO_PANEL = -1;

// Index in panels of the panel whose widget widget_under_pointer finds; NO_PANEL when
// nothing is hit.
template <class Panel>
int panel_under_pointer(const std::vector<Panel*>& panels, int px, int py) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (widget_hit(panels[i]->widgets, px, py)) return static_cast<int>(i);
    return NO_PANEL;
}

// Index in panels of the first panel whose instrument number (`id`) is number; NO_PANEL
// if none.
template <class Panel>
int find_panel_by_instrument(const std::vector<Panel*>& panels, int number) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (static_cast<int>(panels[i]->id) == number) return static_cast<int>(i);
    return NO_PANEL;
}

// Float to int by truncation toward zero, clamped to the int range (no overflow).
int trunc_to_int(float v);

// GL (toolkit_gl). The 2-D frame: one unit per window pixel, origin top-left, y down.
void begin_2d(int left, int top, int right, int bottom);  // pushes an ortho projection
void end_2d();                                            // pops it; model-view stays
// One textured quad at (x, y, z), rotated rx, ry, rz degrees; a, b half extents.
void draw_quad(unsigned texture, float x, float y, float z, float rx, float ry, float rz, float a,
               float b);
