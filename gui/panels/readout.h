// The value of a knob or selector while it is held (in large_font) or while the pointer
// is over it (small_font): printed centred just under the control on a dark plate, over
// the control's own label, so that no label runs into it and no neighbour's text covers
// it. Drawn by refresh after the labels; it stays inside the control's band.
#pragma once

class SPRITE;

void show_readout(const SPRITE& control, const char* text, bool held);
// The same for a text of several words ("A2 110.0"), shown whole.
void show_readout_text(const SPRITE& control, const char* text, bool held);
