// Drawing pieces of the synthdesk artwork (Cairo): surfaces of a hardware synth.
// Every painter fills a w x h picture completely; pictures are opaque (RGB24).
#pragma once

#include <cairo.h>

struct Rgb {  // a colour, components 0..1
    double r, g, b;
};

// Panel backgrounds: brushed metal or dark finish with screws and an engraved title,
// drawn in the 800 x 125 frame of one panel band whatever the picture size.
void paint_panel(cairo_t* cr, int w, int h, Rgb base, bool brushed, Rgb stripe, Rgb ink,
                 const char* title, const char* subtitle);
void paint_plate(cairo_t* cr, int w, int h);  // dark inset plate for a group of controls
void paint_lcd_back(cairo_t* cr, int w, int h);

// A round knob on black (outside the disc adds nothing when drawn through its mask),
// with a pointer line pointing up at angle 0.
void paint_knob(cairo_t* cr, int w, int h, Rgb cap, Rgb line);
void paint_knob_mask(cairo_t* cr, int w, int h);  // black disc on white

void paint_led_key(cairo_t* cr, int w, int h, Rgb lamp, bool lit);   // key with a round LED
void paint_lamp_key(cairo_t* cr, int w, int h, Rgb lamp, bool lit);  // key with a bar lamp
void paint_text_key(cairo_t* cr, int w, int h, const char* text);    // key with a legend
void paint_wave_display(cairo_t* cr, int w, int h, int wave);        // 1 sin, 2 saw, 3 tri
void paint_flat(cairo_t* cr, int w, int h, Rgb colour);
