#include "notices.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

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
    // The one allocation of the audio thread: the receiver owns and frees the text.
    char* text = static_cast<char*>(std::malloc(kNoticeTextSize));
    if (text == nullptr) return;
    std::snprintf(text, kNoticeTextSize, "%d_BEEP_%d", id, value);
    hook(code, text, frame, g_context.load(std::memory_order_relaxed));
}

}  // namespace SYNTH_NS
