// artgen: paints the synthdesk pictures and writes the picture archive.
//   artgen <run-dir>   writes <run-dir>/pictures/<NAME>.png and <run-dir>/OPENGL.TXP
// Pictures are 24-bit PNGs (CAIRO_FORMAT_RGB24), which SDL_image reads as 24 bits per
// pixel in R, G, B order, the form the texture bank loads. Sides are powers of two so
// GLU uploads them unscaled.
//
// Picture names for layout scripts (the panels also switch to the CHK_*, BUTTON_PATTERN_*
// and DISP_* ones by name):
//   DEFAULT                      shown for any unknown picture name (bank entry 0)
//   OSC_BACK TB303_BACK TB808_BACK  panel backgrounds, drawn 400 x 62 (w x h) per band
//   PLATE_BACK LCD_BACK          dark plates behind groups of controls (never hit)
//   KNOB KNOB_SILVER KNOB_RED KNOB_ORANGE KNOB_YELLOW KNOB_BLUE KNOB_WHITE
//                                round knobs, pointer up at angle 0; use mask KNOB_MASK
//   CHK_1_ON CHK_1_OFF           step key with a red LED, lit / unlit
//   CHK_2_ON CHK_2_OFF           switch key with a green LED, lit / unlit
//   BUTTON_PATTERN_ON BUTTON_PATTERN_OFF  pattern / bank key with an amber lamp
//   DISP_SIN DISP_SAW DISP_TRI   waveform display
//   BUTTON_WAVE BUTTON_LOAD BUTTON_SAVE BUTTON_OSC BUTTON_PLAIN  keys with legends
//   LABEL_SPOT                   picture of label items (never drawn)
#include <cairo.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "paint.h"

namespace {

using Painter = std::function<void(cairo_t*, int, int)>;

struct Picture {
    const char* name;  // bank name, also the file name
    int w, h;          // pixels
    Painter paint;
};

constexpr Rgb BLACK{0.06, 0.06, 0.06}, SILVER{0.72, 0.72, 0.74}, RED{0.85, 0.12, 0.08},
    ORANGE{0.95, 0.45, 0.08}, YELLOW{0.95, 0.80, 0.15}, BLUE{0.15, 0.35, 0.85},
    WHITE{0.90, 0.90, 0.88}, GREEN{0.15, 0.95, 0.25}, AMBER{1.0, 0.62, 0.10},
    CREAM{0.93, 0.90, 0.80}, INK{0.12, 0.12, 0.14};

Painter knob(Rgb cap, Rgb line) {
    return [=](cairo_t* cr, int w, int h) { paint_knob(cr, w, h, cap, line); };
}

const Picture PICTURES[] = {
    // Entry 0 first: it stands for unknown names and can never serve as a mask.
    {"DEFAULT", 16, 16,
     [](cairo_t* cr, int w, int h) {
         paint_flat(cr, w, h, {0.4, 0.4, 0.4});
     }},
    {"OSC_BACK", 1024, 128,
     [](cairo_t* cr, int w, int h) {
         paint_panel(cr, w, h, {0.16, 0.18, 0.24}, true, {0.25, 0.55, 0.95}, CREAM, "OSC",
                     "THREE OSCILLATOR SYNTHESIZER");
     }},
    {"TB303_BACK", 1024, 128,
     [](cairo_t* cr, int w, int h) {
         paint_panel(cr, w, h, {0.70, 0.70, 0.71}, true, {0.20, 0.20, 0.22}, INK, "TB303",
                     "BASS LINE");
     }},
    {"TB808_BACK", 1024, 128,
     [](cairo_t* cr, int w, int h) {
         paint_panel(cr, w, h, {0.17, 0.17, 0.17}, false, ORANGE, CREAM, "TB808",
                     "RHYTHM COMPOSER");
     }},
    {"PLATE_BACK", 128, 64, paint_plate},
    {"LCD_BACK", 128, 32, paint_lcd_back},
    {"KNOB", 64, 64, knob(BLACK, WHITE)},
    {"KNOB_SILVER", 64, 64, knob(SILVER, INK)},
    {"KNOB_RED", 64, 64, knob(RED, WHITE)},
    {"KNOB_ORANGE", 64, 64, knob(ORANGE, INK)},
    {"KNOB_YELLOW", 64, 64, knob(YELLOW, INK)},
    {"KNOB_BLUE", 64, 64, knob(BLUE, WHITE)},
    {"KNOB_WHITE", 64, 64, knob(WHITE, INK)},
    {"KNOB_MASK", 64, 64, paint_knob_mask},
    {"CHK_1_ON", 32, 32, [](cairo_t* cr, int w, int h) { paint_led_key(cr, w, h, RED, true); }},
    {"CHK_1_OFF", 32, 32, [](cairo_t* cr, int w, int h) { paint_led_key(cr, w, h, RED, false); }},
    {"CHK_2_ON", 32, 32, [](cairo_t* cr, int w, int h) { paint_led_key(cr, w, h, GREEN, true); }},
    {"CHK_2_OFF", 32, 32, [](cairo_t* cr, int w, int h) { paint_led_key(cr, w, h, GREEN, false); }},
    {"BUTTON_PATTERN_ON", 32, 32,
     [](cairo_t* cr, int w, int h) { paint_lamp_key(cr, w, h, AMBER, true); }},
    {"BUTTON_PATTERN_OFF", 32, 32,
     [](cairo_t* cr, int w, int h) { paint_lamp_key(cr, w, h, AMBER, false); }},
    {"DISP_SIN", 64, 32, [](cairo_t* cr, int w, int h) { paint_wave_display(cr, w, h, 1); }},
    {"DISP_SAW", 64, 32, [](cairo_t* cr, int w, int h) { paint_wave_display(cr, w, h, 2); }},
    {"DISP_TRI", 64, 32, [](cairo_t* cr, int w, int h) { paint_wave_display(cr, w, h, 3); }},
    {"BUTTON_WAVE", 64, 32, [](cairo_t* cr, int w, int h) { paint_text_key(cr, w, h, "WAVE"); }},
    {"BUTTON_LOAD", 64, 32, [](cairo_t* cr, int w, int h) { paint_text_key(cr, w, h, "LOAD"); }},
    {"BUTTON_SAVE", 64, 32, [](cairo_t* cr, int w, int h) { paint_text_key(cr, w, h, "SAVE"); }},
    {"BUTTON_OSC", 64, 32, [](cairo_t* cr, int w, int h) { paint_text_key(cr, w, h, "OSC"); }},
    {"BUTTON_PLAIN", 32, 32, [](cairo_t* cr, int w, int h) { paint_text_key(cr, w, h, ""); }},
    {"LABEL_SPOT", 8, 8,
     [](cairo_t* cr, int w, int h) {
         paint_flat(cr, w, h, {0, 0, 0});
     }},
};

bool write_picture(const Picture& p, const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.w, p.h);
    cairo_t* cr = cairo_create(s);
    p.paint(cr, p.w, p.h);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen RUN_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir((dir + "/pictures").c_str(), 0755);
    const std::string archive = dir + "/OPENGL.TXP";
    FILE* txp = std::fopen(archive.c_str(), "w");
    if (!txp) {
        std::fprintf(stderr, "artgen: cannot write %s\n", archive.c_str());
        return 1;
    }
    std::fprintf(txp, "PIXBANK 1\n");  // two header tokens, ignored by the reader
    bool ok = true;
    for (const Picture& p : PICTURES) {
        const std::string file = std::string("pictures/") + p.name + ".png";
        ok = write_picture(p, dir + "/" + file) && ok;
        std::fprintf(txp, "%s %s SIMPLEPART\n", p.name, file.c_str());
    }
    std::fprintf(txp, "END\n");
    ok = std::fclose(txp) == 0 && ok;
    return ok ? 0 : 1;
}
