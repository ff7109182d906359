// The audio callback allocates nothing: counted through the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "render_helpers.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements below pair malloc with free themselves; GCC, seeing only the inlined
// free, takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace SYNTH_NS {
namespace {

TEST(Allocation, CallbacksAllocateNothing) {
    Trio trio;
    const std::vector<INSTRUMENT*> all = trio.all();
    for (INSTRUMENT* i : all) chain_on(*i);
    trio.tb808.cell(0) = 1;
    static uint8_t buf[65536];
    const long before = g_allocations.load();
    for (INSTRUMENT* i : all) i->callback(nullptr, buf, sizeof buf, nullptr);
    EXPECT_EQ(g_allocations.load(), before);
}

}  // namespace
}  // namespace SYNTH_NS
