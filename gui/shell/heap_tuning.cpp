#include "gui/shell/heap_tuning.h"

#include <malloc.h>

namespace {

// glibc's highest allowed value on 64 bits: above a 2560 x 1600 window at 32 bits
// (16 MB); only larger windows still get their buffers from mmap.
constexpr int MMAP_THRESHOLD = 32 << 20;
// Free memory kept at the top of the heap before it goes back to the system: a few such
// buffers. Memory in use is unaffected; only the free top of the heap is kept.
constexpr int TRIM_THRESHOLD = 128 << 20;

}  // namespace

void keep_frame_buffers_in_heap() {
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
}
