#include "sound/stream_host.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/master_level.h"
#include "sound/mix.h"

namespace fsound {

namespace {

// Stands in for an output without event ports: what the client sends is dropped.
class NoEventOut final : public EventOut {
  public:
    bool send(int, const uint8_t*, int) override { return false; }
};

}  // namespace

bool StreamHost::start(int channels, int chunk_frames) {
    stop();
    const auto samples = static_cast<size_t>(chunk_frames) * 2;
    slots_.reset(new (std::nothrow) std::atomic<FSOUND_STREAM*>[static_cast<size_t>(channels)]);
    live_.reset(new (std::nothrow) FSOUND_STREAM*[static_cast<size_t>(channels)]);
    acc_.reset(new (std::nothrow) int32_t[samples]);
    part_.reset(new (std::nothrow) int16_t[samples]);
    if (!slots_ || !live_ || !acc_ || !part_) {
        stop();
        return false;
    }
    for (int c = 0; c < channels; ++c) {
        slots_[c].store(nullptr);
        live_[c] = nullptr;
    }
    channels_ = channels;
    chunk_frames_ = chunk_frames;
    finished_.store(false);
    return true;
}

void StreamHost::stop() {
    channels_ = 0;
    chunk_frames_ = 0;
    slots_.reset();
    live_.reset();
    acc_.reset();
    part_.reset();
    client_.store(nullptr);
}

bool StreamHost::add(int channel, FSOUND_STREAM* stream) {
    FSOUND_STREAM* empty = nullptr;
    return slots_[channel].compare_exchange_strong(empty, stream);
}

void StreamHost::remove(int channel, const std::atomic<bool>* passes_gone) {
    slots_[channel].store(nullptr);
    // A pass that began before the store may still hold the stream: wait for it to end.
    // (The slot store and the pass counter are sequentially consistent, so a pass that
    // took the old pointer has made pass_ odd before this load.)
    const uint64_t seen = pass_.load();
    if (seen % 2 == 0) return;
    const timespec pause{0, 200'000};  // 0.2 ms; a pass takes well under one block
    while (pass_.load() == seen && (passes_gone == nullptr || !passes_gone->load()))
        nanosleep(&pause, nullptr);
}

int StreamHost::playing() const {
    int n = 0;
    for (int c = 0; c < channels_; ++c) n += slots_[c].load(std::memory_order_relaxed) != nullptr;
    return n;
}

void StreamHost::pass(int frames, const PassIo& io, PassTarget& target) {
    pass_.fetch_add(1);  // odd: the pass holds its streams
    for (int c = 0; c < channels_; ++c) live_[c] = slots_[c].load();
    target.begin(frames);
    PassClient* client = client_.load();
    client_step(client, frames, io);
    int at = 0;
    const int count = io.in != nullptr ? io.in->count() : 0;
    for (int i = 0; i < count; ++i) {
        Event event{};
        if (!io.in->get(i, event)) continue;
        const int frame = std::min(event.frame, frames);
        render(client, at, frame, target);
        at = frame;
        if (client != nullptr) client->event(frame, event.bytes, event.size);
    }
    render(client, at, frames, target);
    pass_.fetch_add(1);
}

void StreamHost::client_step(PassClient* client, int frames, const PassIo& io) {
    if (client == nullptr) return;
    NoEventOut none;
    EventOut& out = io.out != nullptr ? *io.out : none;
    if (!io.closing) {
        client->begin_pass(frames, io.transport, out);
    } else if (!finished_.load()) {
        client->finish(out);
        finished_.store(true);
    }
}

void StreamHost::render(PassClient* client, int from, int to, PassTarget& target) {
    if (client != nullptr && client->holding()) {
        if (from < to) target.silence(from, to);
        return;
    }
    // The client may split the frames once or more (never at the same frame twice).
    for (int cut = client != nullptr ? client->split_at(from, to) : to; cut > from && cut < to;
         cut = client->split_at(from, to)) {
        render_frames(from, cut, target);
        client->split(cut);
        from = cut;
    }
    render_frames(from, to, target);
}

void StreamHost::render_frames(int from, int to, PassTarget& target) {
    for (int at = from; at < to; at += chunk_frames_)
        render_chunk(at, std::min(chunk_frames_, to - at), target);
}

// `frames` frames from frame `at`: each stream in the blocks its callback accepts, onto
// its own part and into the 32-bit sum; then the sum, saturated, as the mix.
void StreamHost::render_chunk(int at, int frames, PassTarget& target) {
    std::fill_n(acc_.get(), frames * 2, 0);
    for (int c = 0; c < channels_; ++c) {
        FSOUND_STREAM* stream = live_[c];
        if (stream == nullptr) continue;
        for (int done = 0; done < frames;) {
            const int n = std::min(stream->block_bytes / 4, frames - done);
            std::memset(part_.get(), 0, static_cast<size_t>(n) * 4);
            stream->callback(stream, part_.get(), n * 4, stream->userdata);
            target.part(c, at + done, part_.get(), n);
            accumulate(acc_.get() + done * 2, part_.get(), n * 2);
            done += n;
        }
    }
    // Unity is the sum itself, bit for bit: the offline renders never set a level.
    const float gain = master_gain();
    const int clipped = gain == 1.0f ? saturate(acc_.get(), part_.get(), frames * 2)
                                     : saturate(acc_.get(), part_.get(), frames * 2, gain);
    if (clipped > 0) add_clipped(static_cast<uint32_t>(clipped));
    target.mixed(at, part_.get(), frames);
}

}  // namespace fsound
