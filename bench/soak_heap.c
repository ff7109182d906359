/* Preloaded into the soak's sanitized programs. Once a second it writes the allocator's
 * live heap (bytes in blocks not freed yet) and the memory the allocator holds from the
 * system to $SOAK_HEAP_FILE as "LIVE HELD". Resident memory alone cannot judge growth
 * there: the sanitizer's own records (allocation stacks, shadow, per-size-class free
 * lists) grow on their own while the program's heap stays flat. Nothing here allocates,
 * and the file is replaced whole, so a reader never sees half a line.
 *
 * LIVE is the low point of the second, read every 10 ms: what stays allocated between
 * frames. Within a frame the window program's software GL driver bins the frame into
 * 64 KB blocks and frees them once it is drawn, up to 36 MB at a time, so the live heap
 * at one instant was a draw between 27 and 65 MB. A block kept per action is in every
 * reading of the second and raises the low point as much as it would the instant. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* The allocator interface of AddressSanitizer (gcc and clang alike). */
size_t __sanitizer_get_current_allocated_bytes(void);
size_t __sanitizer_get_heap_size(void);

static char path[4096];
static char temp[4096 + 8];

enum { READS_PER_SECOND = 100 };

static void* watch(void* unused) {
    (void)unused;
    for (;;) {
        size_t low = __sanitizer_get_current_allocated_bytes();
        for (int i = 1; i < READS_PER_SECOND; ++i) {
            usleep(1000000 / READS_PER_SECOND);
            const size_t now = __sanitizer_get_current_allocated_bytes();
            if (now < low) low = now;
        }
        char line[64];
        const int n = snprintf(line, sizeof line, "%zu %zu\n", low, __sanitizer_get_heap_size());
        const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const int whole = write(fd, line, (size_t)n) == n;
            close(fd);
            if (whole) rename(temp, path);
        }
    }
    return NULL;
}

__attribute__((constructor)) static void start(void) {
    const char* to = getenv("SOAK_HEAP_FILE");
    if (to == NULL || snprintf(path, sizeof path, "%s", to) >= (int)sizeof path) return;
    snprintf(temp, sizeof temp, "%s.tmp", path);
    pthread_t thread;
    if (pthread_create(&thread, NULL, watch, NULL) == 0) pthread_detach(thread);
}
