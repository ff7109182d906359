// The pattern generator's settings as the window shows them, beside the drum sound of
// each drum panel: root, scale, density and the seed that makes the last line again.
// Drawn through the panel canvas by refresh.
#pragma once

// Two small lines from (x, y), y counted upward as the canvas counts it.
void print_generator(float x, float y);
