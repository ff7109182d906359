// Showing parts of the window's back buffer without a buffer swap, through
// GLX_MESA_copy_sub_buffer: a software driver then copies only those pixels to the
// window, where a swap copies all of them. The back buffer keeps its content.
// Main thread only, with the window's GL context; the X headers stay in the .cpp.
#pragma once

bool init_sub_present();  // after init_video; false when the window cannot do it
// Copies the box (window pixels, rows counted up from the bottom) from the back buffer
// to the window. Only after init_sub_present returned true.
void present_sub_area(int x, int y, int width, int height);
