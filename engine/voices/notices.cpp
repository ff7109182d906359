#include "engine/voices/notices.h"

#include <atomic>

namespace SYNTH_NS {

namespace {
// Written while no stream plays; read by the audio thread.
std::atomic<NoticeHook> g_hook{nullptr};
std::atomic<void*> g_context{nullptr};
}  // namespace

void set_notice_hook(NoticeHook hook, void* context) {
    g_context.store(context, std::memory_order_relaxed);
    g_hook.store(hook, std::memory_order_release);
}

void post_notice(int code, int id, int value, int frame) {
    NoticeHook hook = g_hook.load(std::memory_order_acquire);
    if (hook == nullptr) return;
    hook(Notice{code, id, value, frame}, g_context.load(std::memory_order_relaxed));
}

}  // namespace SYNTH_NS
