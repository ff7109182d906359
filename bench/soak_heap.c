/* Preloaded into the soak's sanitized programs. Once a second it writes the allocator's
 * live heap (bytes in blocks not freed yet) and the memory the allocator holds from the
 * system to $SOAK_HEAP_FILE as "LIVE HELD". Resident memory alone cannot judge growth
 * there: the sanitizer's own records (allocation stacks, shadow, per-size-class free
 * lists) grow on their own while the program's heap stays flat. Nothing here allocates,
 * and the file is replaced whole, so a reader never sees half a line. */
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

static void* watch(void* unused) {
    (void)unused;
    for (;;) {
        char line[64];
        const int n = snprintf(line, sizeof line, "%zu %zu\n",
                               __sanitizer_get_current_allocated_bytes(), __sanitizer_get_heap_size());
        const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const int whole = write(fd, line, (size_t)n) == n;
            close(fd);
            if (whole) rename(temp, path);
        }
        sleep(1);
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
