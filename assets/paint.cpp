// Painters of the synthdesk artwork.
#include "paint.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Cairo's y axis points down, so angles grow clockwise on screen: -PI / 2 is the top of a circle
// and PI / 2 the bottom.
constexpr double PI = 3.14159265358979323846;
constexpr double BAND_W = 800, BAND_H = 125;  // the frame a panel background is drawn in

void set(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

Rgb shade(Rgb c, double k) {  // k > 1 lightens, k < 1 darkens
    auto f = [k](double v) { return std::fmin(1.0, v * k); };
    return {f(c.r), f(c.g), f(c.b)};
}

// Deterministic noise so that every build paints the same pictures.
double noise(uint32_t& seed) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
    seed = seed * 1664525u + 1013904223u;  // LCG of Numerical Recipes
    // The low bits of such a generator repeat quickly, so the upper 24 are used; the result lies
    // in 0..1, with 1 excluded.
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
}

// Only builds the path; the caller fills or strokes it. cairo_arc joins each corner to the one
// before with a straight line, which makes the sides. r must not exceed half the shorter side.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without this, a current point left by earlier drawing would be joined to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

// Fine horizontal streaks of slightly varying brightness.
void brush(cairo_t* cr, double w, double h, Rgb base) {
    uint32_t seed = 12345;
    cairo_set_line_width(cr, 1.0);
    // Centred on half units, each one-unit line covers exactly one row, so a height of 125 takes
    // 125 lines and leaves no gaps.
    for (double y = 0.5; y < h; y += 1.0) {
        // The brightness factor runs from 0.92 to just under 1.08.
        const double k = 0.92 + 0.16 * noise(seed);
        set(cr, shade(base, k));
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_stroke(cr);
    }
}

void screw(cairo_t* cr, double x, double y, double r) {
    // The inner circle sits up and to the left of the centre, so the light seems to come from
    // there.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r / 3, y - r / 3, 0, x, y, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.85, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.35, 0.35);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_set_line_width(cr, r / 3);
    cairo_move_to(cr, x - r * 0.7, y - r * 0.3);
    cairo_line_to(cr, x + r * 0.7, y + r * 0.3);
    cairo_stroke(cr);
}

void text(cairo_t* cr, double x, double y, double size, bool bold, const char* s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s);
}

void centred_text(cairo_t* cr, double cx, double cy, double size, const char* s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    // The ink starts at the bearing, not at the text origin, so both bearings are subtracted. With
    // cy 16, height 10 and y_bearing -10 the baseline is at 16 - 5 + 10 = 21, and the ink spans 11
    // to 21.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, s);
}

// The body of a push key: rounded, lit from the top.
void key_body(cairo_t* cr, int w, int h, Rgb body) {
    // Covers the whole picture first, since the rounded body leaves the corners and a narrow
    // border open.
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_paint(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = shade(body, 1.25), bottom = shade(body, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    // The inset of 1.5 puts the one-pixel outline on whole pixels: at width 32 the edges are at
    // 1.5 and 30.5, so the strokes cover 1..2 and 30..31.
    rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, std::fmin(w, h) * 0.15);
    cairo_set_source(cr, g);
    // Keeps the path for the outline stroke below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A lamp: bright core and glow when lit, a dark lens when not.
void lamp_gradient(cairo_t* cr, double x, double y, double r, Rgb lamp, bool lit) {
    // Only sets the source; the caller must draw the lamp's shape afterwards, with the same centre
    // and radius.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r / 3, y - r / 3, 0, x, y, r);
    if (lit) {
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgb(g, 0.35, lamp.r, lamp.g, lamp.b);
        const Rgb edge = shade(lamp, 0.6);
        cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    } else {
        const Rgb core = shade(lamp, 0.45), edge = shade(lamp, 0.18);
        cairo_pattern_add_color_stop_rgb(g, 0, core.r, core.g, core.b);
        cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    }
    cairo_set_source(cr, g);  // the context keeps its own reference
    cairo_pattern_destroy(g);
}

}  // namespace

void paint_panel(cairo_t* cr, int w, int h, Rgb base, bool brushed, Rgb stripe, Rgb ink,
                 const char* title, const char* subtitle) {
    cairo_save(cr);
    // A 1024 x 128 picture is scaled by 1.28 across and 1.024 down, so the screws are oval in the
    // file and round on the panel. The save and restore keep this scale from reaching later
    // drawing.
    cairo_scale(cr, w / BAND_W, h / BAND_H);  // shown stretched back to 800 x 125
    set(cr, base);
    cairo_paint(cr);
    // Must come before the bevel and lettering, because the streaks cover the whole area; it also
    // changes the line width, which is set again below.
    if (brushed) brush(cr, BAND_W, BAND_H, base);
    // Bevel: light top edge, dark bottom edge, a thin stripe under the title line.
    cairo_set_line_width(cr, 2);
    set(cr, shade(base, 1.35));
    cairo_move_to(cr, 0, 1);
    cairo_line_to(cr, BAND_W, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_move_to(cr, 0, BAND_H - 1);
    cairo_line_to(cr, BAND_W, BAND_H - 1);
    cairo_stroke(cr);
    set(cr, stripe);
    cairo_rectangle(cr, 0, 20, BAND_W, 2);
    cairo_fill(cr);
    set(cr, ink);
    text(cr, 22, 15, 12, true, title);
    // The title's width is estimated at 8.5 units per byte, not measured: "TB303" puts the
    // subtitle at 22 + 42.5 + 10 = 74.5. A new title font size needs a new factor.
    text(cr, 22 + 8.5 * std::strlen(title) + 10, 15, 9, false, subtitle);
    for (double x : {9.0, BAND_W - 9}) {
        screw(cr, x, 9, 4);
        screw(cr, x, BAND_H - 9, 4);
    }
    cairo_restore(cr);
}

void paint_plate(cairo_t* cr, int w, int h) {
    cairo_set_source_rgb(cr, 0.11, 0.11, 0.12);
    cairo_paint(cr);
    cairo_set_line_width(cr, 2);
    // Dark top and left edges with light bottom and right ones make the plate look sunken. Where
    // the two strokes overlap at the corners, the later light one wins.
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
    cairo_move_to(cr, 1, h);
    cairo_line_to(cr, 1, 1);
    cairo_line_to(cr, w, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.32, 0.32, 0.34);
    cairo_move_to(cr, w - 1, 1);
    cairo_line_to(cr, w - 1, h - 1);
    cairo_line_to(cr, 1, h - 1);
    cairo_stroke(cr);
}

void paint_lcd_back(cairo_t* cr, int w, int h) {
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_paint(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.20, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.10, 0.05);
    // The inset leaves a dark frame two pixels wide.
    rounded_rect(cr, 2, 2, w - 4, h - 4, 3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void paint_knob(cairo_t* cr, int w, int h, Rgb cap, Rgb line) {
    // At 64 x 64 R is 30, leaving a margin of 2 pixels. paint_knob_mask uses the same formula;
    // change both together or the mask no longer fits the disc.
    const double cx = w / 2.0, cy = h / 2.0, R = std::fmin(w, h) / 2.0 - 2;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Skirt with grip ridges, then the cap lit from the upper left.
    cairo_pattern_t* skirt = cairo_pattern_create_radial(cx, cy, R * 0.6, cx, cy, R);
    cairo_pattern_add_color_stop_rgb(skirt, 0, 0.30, 0.30, 0.30);
    cairo_pattern_add_color_stop_rgb(skirt, 1, 0.08, 0.08, 0.08);
    cairo_arc(cr, cx, cy, R, 0, 2 * PI);
    cairo_set_source(cr, skirt);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_set_line_width(cr, R * 0.05);
    // One ridge every 15 degrees, from 24 to 29.4 pixels out when R is 30.
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * PI / 24;
        cairo_move_to(cr, cx + R * 0.80 * std::cos(a), cy + R * 0.80 * std::sin(a));
        cairo_line_to(cr, cx + R * 0.98 * std::cos(a), cy + R * 0.98 * std::sin(a));
        cairo_stroke(cr);
    }
    // The cap ends at 0.74 R, short of the ridges, which start at 0.80 R.
    const double r = R * 0.74;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, r * 0.1, cx, cy, r);
    const Rgb hi = shade(cap, 1.5), lo = shade(cap, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The pointer line from near the centre to the rim, pointing up.
    set(cr, line);
    cairo_set_line_width(cr, R * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy - R * 0.15);
    // With R at 30 the line ends 27.6 above the centre and its round cap adds 1.8, so it reaches
    // 29.4 and stays inside the disc that the mask lets through.
    cairo_line_to(cr, cx, cy - R * 0.92);
    cairo_stroke(cr);
}

void paint_knob_mask(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, R = std::fmin(w, h) / 2.0 - 2;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_arc(cr, cx, cy, R, 0, 2 * PI);
    cairo_fill(cr);
}

void paint_led_key(cairo_t* cr, int w, int h, Rgb lamp, bool lit) {
    key_body(cr, w, h, {0.22, 0.22, 0.23});
    const double r = std::fmin(w, h) * 0.2;
    // Must follow key_body, which leaves black as the source.
    lamp_gradient(cr, w / 2.0, h / 2.0, r, lamp, lit);
    cairo_arc(cr, w / 2.0, h / 2.0, r, 0, 2 * PI);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void paint_lamp_key(cairo_t* cr, int w, int h, Rgb lamp, bool lit) {
    key_body(cr, w, h, {0.78, 0.76, 0.70});
    const double x = w * 0.2, y = h * 0.18, lw = w * 0.6, lh = h * 0.2;
    // The gradient spans only the bar's height, so the full range from core to edge shows within
    // it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + lh);
    const Rgb core = lit ? shade(lamp, 1.3) : shade(lamp, 0.35);
    const Rgb edge = lit ? shade(lamp, 0.8) : shade(lamp, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, core.r, core.g, core.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    rounded_rect(cr, x, y, lw, lh, lh / 3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void paint_text_key(cairo_t* cr, int w, int h, const char* legend) {
    key_body(cr, w, h, {0.30, 0.30, 0.32});
    cairo_set_source_rgb(cr, 0.95, 0.93, 0.85);
    centred_text(cr, w / 2.0, h / 2.0, h * 0.42, legend);
}

// Any value of wave other than 1 or 2 draws the triangle.
void paint_wave_display(cairo_t* cr, int w, int h, int wave) {
    paint_lcd_back(cr, w, h);
    cairo_set_source_rgb(cr, 0.12, 0.30, 0.15);
    cairo_set_line_width(cr, 0.5);
    // Vertical grid lines at the quarters, 16, 32 and 48 for a width of 64; they share one stroke
    // with the middle line.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, w * i / 4.0, 3);
        cairo_line_to(cr, w * i / 4.0, h - 3);
    }
    cairo_move_to(cr, 3, h / 2.0);
    cairo_line_to(cr, w - 3, h / 2.0);
    cairo_stroke(cr);
    // At height 32 the trace swings 10.24 around 16, from 5.76 to 26.24, which keeps it inside the
    // screen's inset.
    const double x0 = w * 0.1, x1 = w * 0.9, mid = h / 2.0, amp = h * 0.32;
    cairo_set_source_rgb(cr, 0.45, 1.0, 0.45);
    cairo_set_line_width(cr, std::fmax(1.5, h / 14.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // 97 points give 48 steps per period. At i = 48 and i = 96 the phase wraps to 0, so the saw
    // falls to about -0.96 and jumps back to 1 within one step, drawn as a steep line.
    for (int i = 0; i <= 96; ++i) {
        const double t = i / 96.0, phase = std::fmod(2 * t, 1.0);  // two periods
        double v;
        if (wave == 1)
            v = std::sin(2 * PI * phase);
        else if (wave == 2)
            v = 1 - 2 * phase;
        else
            v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        // y grows downwards, so a positive v is subtracted to rise.
        const double x = x0 + (x1 - x0) * t, y = mid - amp * v;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

// The size is not needed, because cairo_paint covers the whole surface.
void paint_flat(cairo_t* cr, int, int, Rgb colour) {
    set(cr, colour);
    cairo_paint(cr);
}
