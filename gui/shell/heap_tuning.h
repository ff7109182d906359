// Heap settings of the window program. The software GL drivers allocate a buffer of the
// window's size at every buffer swap and free it after. By default glibc serves a block
// that large with mmap, or returns the freed top of the heap to the system, so every
// frame pays for fresh zeroed pages (page faults and memmove into new memory). Raising
// the mmap and trim thresholds keeps such blocks in the heap and reuses them.
#pragma once

// Call first thing in main, before any large allocation.
void keep_frame_buffers_in_heap();
