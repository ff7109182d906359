// Whole frames on every driver. After a buffer swap the back buffer's content is
// undefined on page-flipping drivers, so a frame must never rely on it. The rack (the
// five 800 x 625 panel bands) lives in an off-screen texture behind a framebuffer
// object: the changed panels are drawn into it, then the whole texture is stretched over
// the back buffer and swapped. Without framebuffer objects every panel is drawn again
// into the back buffer at each frame instead.
//
// Partial frames: where the window can show parts of its back buffer (sub_present.h), a
// frame after the first copies only the areas drawn into the rack since the last frame:
// those areas of the rack to the back buffer, then each to the window. Copying leaves the
// window's other pixels as the last frame left them, which is the rack there. A frame
// after a resize or an exposure, or after show_whole_rack, shows the whole rack by a swap.
//
// Either way the drawing of a panel is clipped to its 125-pixel band (or a smaller area,
// draw_area.h), so a label or a held knob reaching past the band cannot leave a picture
// on a neighbour that is not redrawn. Texts are placed in the layout's pixels whatever the window's
// size.
//
// Test switches (environment): SYNTHDESK_WHOLE_REDRAW=1 takes the redraw-everything
// path even where framebuffer objects exist; SYNTHDESK_WHOLE_PRESENT=1 shows every frame
// by a swap, as where parts cannot be shown; SYNTHDESK_DIRTY_BACK_BUFFER=1 fills the back
// buffer with magenta after each frame (a swap, as a page-flipping driver may leave it,
// or partial: an area copied but not drawn would show it), and at exit prints
// "Frames shown: W whole, P partial".
// Main thread only, with the window's GL context.
#pragma once

#include "gui/shell/draw_area.h"

bool init_rack_frame();  // after init_video; false: no framebuffer object (whole redraws)
bool rack_is_kept();     // true while panels stay drawn in the off-screen rack
void show_whole_rack();  // the next frame shows the whole rack (the window lost it)

void begin_rack();              // draws from here into the rack (or the back buffer), layout units
void clip_rack(const Area& a);  // clips what follows to a (layout pixels), to be shown
void scissor_rack(const Area& a);  // clips what follows to a, already given to clip_rack
void end_rack();                   // back to the window
void present_rack();               // the frame: the areas drawn, or the whole rack and a swap
