#include "rack/automation_recorder.h"

#include <time.h>

#include <atomic>
#include <exception>
#include <thread>

#include "engine/compose/automation_player.h"

namespace SYNTH_NS {
namespace automation {

namespace {

// Never destroyed: a program that ends by exit() while it runs must not meet a joinable
// thread's destructor (which would abort).
std::thread* g_thread = nullptr;
std::atomic<bool> g_quit{false};

// Every 2 ms while recording (a block is 5.8 ms); idle, a look every 50 ms costs nothing.
void run() {
    while (!g_quit.load()) {
        pump();
        const timespec pause{0, recording() ? 2'000'000L : 50'000'000L};
        nanosleep(&pause, nullptr);
    }
    pump();
}

}  // namespace

bool start_recorder() {
    if (g_thread != nullptr) return true;
    g_quit.store(false);
    try {
        g_thread = new std::thread(run);
    } catch (const std::exception&) {  // no thread (system_error) or no memory for it
        return false;
    }
    return true;
}

void stop_recorder() {
    if (g_thread == nullptr) return;
    g_quit.store(true);
    g_thread->join();
    delete g_thread;
    g_thread = nullptr;
}

}  // namespace automation
}  // namespace SYNTH_NS
