#include "engine/voices/notice_queue.h"

#include <atomic>

#include "engine/voices/spsc_queue.h"

namespace SYNTH_NS {

namespace {

struct Queues {
    synth::SpscQueue<Notice, kNoticeQueueSize> by_id[kNoticeQueues];
    std::atomic<void (*)()> wake{nullptr};
    std::atomic<long> dropped{0};
    int next = 0;  // interface thread: the queue to look at first
};

Queues& queues() {
    static Queues* q = new Queues;  // lives until exit: the audio thread may outlive main
    return *q;
}

void queue_notice(const Notice& notice, void*) {
    Queues& q = queues();
    const bool taken =
        notice.id >= 0 && notice.id < kNoticeQueues && q.by_id[notice.id].push(notice);
    if (!taken) {
        q.dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (void (*wake)() = q.wake.load(std::memory_order_relaxed)) wake();
}

}  // namespace

void install_notice_queues(void (*wake)()) {
    Queues& q = queues();
    q.wake.store(wake, std::memory_order_relaxed);
    set_notice_hook(queue_notice, nullptr);
}

bool take_notice(Notice& out) {
    Queues& q = queues();
    for (int n = 0; n < kNoticeQueues; ++n) {
        const int i = (q.next + n) % kNoticeQueues;
        if (q.by_id[i].pop(out)) {
            q.next = (i + 1) % kNoticeQueues;
            return true;
        }
    }
    return false;
}

bool notices_waiting() {
    for (const auto& queue : queues().by_id)
        if (queue.waiting()) return true;
    return false;
}

long notices_dropped() { return queues().dropped.load(std::memory_order_relaxed); }

}  // namespace SYNTH_NS
