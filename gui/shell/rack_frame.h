// Whole frames on every driver. After a buffer swap the back buffer's content is
// undefined on page-flipping drivers, so a frame must never rely on it. The rack (the
// five 800 x 625 panel bands) lives in an off-screen texture behind a framebuffer
// object: the changed panels are drawn into it, then the whole texture is stretched over
// the back buffer and swapped. Without framebuffer objects every panel is drawn again
// into the back buffer at each frame instead.
//
// Either way the drawing of a panel is clipped to its 125-pixel band (or a smaller area,
// draw_area.h), so a label or a held knob reaching past the band cannot leave a picture
// on a neighbour that is not redrawn. Texts are placed in the layout's pixels whatever the window's size.
//
// Test switches (environment): SYNTHDESK_WHOLE_REDRAW=1 takes the redraw-everything
// path even where framebuffer objects exist; SYNTHDESK_DIRTY_BACK_BUFFER=1 fills the
// back buffer with magenta after each swap, as a page-flipping driver may leave it.
// Main thread only, with the window's GL context.
#pragma once

#include "gui/shell/draw_area.h"

bool init_rack_frame();     // after init_video; false: no framebuffer object (whole redraws)
bool rack_is_kept();        // true while panels stay drawn in the off-screen rack

void begin_rack();          // draws from here into the rack (or the back buffer), layout units
void clip_rack(const AREA& a);  // clips what follows to a (layout pixels)
void end_rack();            // back to the window
void present_rack();        // the rack over the whole window, then the swap (show_frame)
