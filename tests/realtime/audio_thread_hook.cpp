#include "audio_thread_hook.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

extern "C" {
// Linked by name, so forwarding an allocation needs no dlsym, which may itself allocate and come
// straight back into the wrapper.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

constexpr int kDepth = 32;

thread_local bool t_audio = false;
thread_local bool t_inside = false;  // the capture itself may call what is watched
std::atomic<long> g_allocations{0};
std::atomic<long> g_locks{0};
// The first offence of each kind, and the first of all.
struct Caught {
    std::atomic<bool> taken{false};
    const char* what = nullptr;
    void* stack[kDepth];
    int depth = 0;

    void take(const char* name) {
        bool first = false;
        if (!taken.compare_exchange_strong(first, true)) return;
        what = name;
        depth = backtrace(stack, kDepth);
    }
    void print(std::FILE* out) const {
        if (!taken.load()) {
            std::fprintf(out, "none\n");
            return;
        }
        std::fprintf(out, "%s on an audio thread, at:\n", what);
        std::fflush(out);
        backtrace_symbols_fd(stack, depth, fileno(out));
    }
};
Caught g_first;
Caught g_first_allocation;

void offence(const char* what, std::atomic<long>& counter) {
    if (!t_audio || t_inside) return;
    t_inside = true;
    counter.fetch_add(1, std::memory_order_relaxed);
    g_first.take(what);
    if (&counter == &g_allocations) g_first_allocation.take(what);
    t_inside = false;
}
void allocation(const char* what) { offence(what, g_allocations); }
void lock(const char* what) { offence(what, g_locks); }

// The next definition of `name` after this program's (the C library's).
template <typename F>
F real(F& cache, const char* name) {
    // RTLD_NEXT skips this program's own definition; finding that one would make the wrapper call
    // itself.
    if (cache == nullptr) cache = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return cache;
}

}  // namespace

namespace audio_thread_hook {

void prepare() {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now, not on an audio thread
}
void mark_audio_thread() { t_audio = true; }
Counts counts() { return {g_allocations.load(), g_locks.load()}; }
void reset() {
    g_allocations.store(0);
    g_locks.store(0);
    g_first.taken.store(false);
    g_first_allocation.taken.store(false);
}
void print_first_offence(std::FILE* out) { g_first.print(out); }
void print_first_allocation(std::FILE* out) { g_first_allocation.print(out); }

}  // namespace audio_thread_hook

extern "C" {

void* malloc(size_t size) {
    allocation("malloc");
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    allocation("calloc");
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    allocation("realloc");
    return __libc_realloc(p, size);
}
void free(void* p) {
    if (p != nullptr) allocation("free");
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
    allocation("memalign");
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    allocation("aligned_alloc");
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    allocation("posix_memalign");
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    allocation("valloc");
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}

// Each lock function forwards to the C library's own, found on first use.
#define WATCHED_LOCK(ret, name, params, args) \
    ret name params {                         \
        static ret(*next) params = nullptr;   \
        lock(#name);                          \
        return real(next, #name) args;        \
    }

WATCHED_LOCK(int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
WATCHED_LOCK(int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
WATCHED_LOCK(int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))
WATCHED_LOCK(int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
WATCHED_LOCK(int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
WATCHED_LOCK(int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
WATCHED_LOCK(int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
WATCHED_LOCK(int, pthread_spin_lock, (pthread_spinlock_t * l), (l))
WATCHED_LOCK(int, pthread_spin_trylock, (pthread_spinlock_t * l), (l))
WATCHED_LOCK(int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
WATCHED_LOCK(int, pthread_cond_timedwait,
             (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
WATCHED_LOCK(int, sem_wait, (sem_t * s), (s))
WATCHED_LOCK(int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))

#undef WATCHED_LOCK

}  // extern "C"
