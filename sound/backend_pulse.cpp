// The sound daemon (PulseAudio, or PipeWire's pulse server) through libpulse. The
// mixing thread drives the connection's own main loop inside write(), so the back-end
// adds no thread of its own.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "sound/backend.h"
#include "sound/fsound.h"
#include "sound/pacer.h"

namespace fsound {

namespace {

struct PulseDevice : Device {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    int underflows = 0;  // counted by the underflow callback, on the mixing thread
};

constexpr int kBytesPerFrame = 4;

// A server that leaves a request unanswered this long is taken as gone: one that is
// stopped (SIGSTOP, a debugger) or hung would otherwise hold its caller for ever.
constexpr int64_t kAnswerNs = 2'000'000'000;

// One turn of the loop, sleeping at most `timeout_ns` for the server.
bool iterate(pa_mainloop* loop, int64_t timeout_ns) {
    const int timeout_us = static_cast<int>(std::min<int64_t>(timeout_ns / 1000, INT32_MAX));
    return pa_mainloop_prepare(loop, timeout_us) >= 0 && pa_mainloop_poll(loop) >= 0 &&
           pa_mainloop_dispatch(loop) >= 0;
}

// Runs the loop until `ready` says 1 (done) or -1 (failed), within kAnswerNs.
template <typename Ready>
bool run_until(pa_mainloop* loop, Ready ready) {
    const int64_t deadline = monotonic_ns() + kAnswerNs;
    for (;;) {
        const int state = ready();
        if (state != 0) return state > 0;
        const int64_t left = deadline - monotonic_ns();
        if (left <= 0 || !iterate(loop, left)) return false;
    }
}

int context_state(pa_context* c) {
    const pa_context_state_t s = pa_context_get_state(c);
    if (s == PA_CONTEXT_READY) return 1;
    return PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
}

int stream_state(pa_stream* s) {
    const pa_stream_state_t st = pa_stream_get_state(s);
    if (st == PA_STREAM_READY) return 1;
    return PA_STREAM_IS_GOOD(st) ? 0 : -1;
}

// 1 when the server wants more, 0 while it does not, -1 when the stream failed.
int writable(pa_stream* s) {
    if (stream_state(s) < 0) return -1;
    const size_t room = pa_stream_writable_size(s);
    if (room == static_cast<size_t>(-1)) return -1;
    return room > 0 ? 1 : 0;
}

void disconnect(PulseDevice* d) {
    if (d->stream != nullptr) {
        pa_stream_disconnect(d->stream);
        pa_stream_unref(d->stream);
    }
    if (d->context != nullptr) {
        pa_context_disconnect(d->context);
        pa_context_unref(d->context);
    }
    if (d->loop != nullptr) pa_mainloop_free(d->loop);
    *d = PulseDevice{};
}

// Connects to the default server (no autospawn: a missing server is a missing device).
bool connect(PulseDevice* d) {
    d->loop = pa_mainloop_new();
    if (d->loop == nullptr) return false;
    d->context = pa_context_new(pa_mainloop_get_api(d->loop), "synthrack");
    if (d->context == nullptr ||
        pa_context_connect(d->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    return run_until(d->loop, [d] { return context_state(d->context); });
}

struct SinkList {
    std::string default_sink;
    std::vector<Driver> sinks;
    int pending = 2;  // server info and sink list
};

void on_server_info(pa_context*, const pa_server_info* info, void* data) {
    auto* list = static_cast<SinkList*>(data);
    if (info != nullptr && info->default_sink_name != nullptr)
        list->default_sink = info->default_sink_name;
    --list->pending;
}

void on_sink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* list = static_cast<SinkList*>(data);
    if (eol != 0) {
        --list->pending;
        return;
    }
    const std::string desc = info->description != nullptr ? info->description : "";
    list->sinks.push_back({desc + " (" + info->name + ")", info->name});
}

std::vector<Driver> pulse_drivers() {
    PulseDevice d;
    SinkList list;
    if (connect(&d)) {
        pa_operation_unref(pa_context_get_server_info(d.context, on_server_info, &list));
        pa_operation_unref(pa_context_get_sink_info_list(d.context, on_sink, &list));
        run_until(d.loop, [&] {
            return list.pending == 0 ? 1 : context_state(d.context) < 0 ? -1 : 0;
        });
    }
    disconnect(&d);
    std::stable_partition(list.sinks.begin(), list.sinks.end(),
                          [&](const Driver& s) { return s.id == list.default_sink; });
    return list.sinks;
}

void on_underflow(pa_stream*, void* data) { ++static_cast<PulseDevice*>(data)->underflows; }

int pulse_open(const std::string& id, int rate, Device** device) {
    auto* d = new (std::nothrow) PulseDevice;
    if (d == nullptr) return FMOD_ERR_MEMORY;
    if (!connect(d)) {
        disconnect(d);
        delete d;
        return FMOD_ERR_INIT;
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<uint32_t>(rate), 2};
    d->stream = pa_stream_new(d->context, "synthrack", &format, nullptr);
    // The whole latency (our queue plus the server's) is aimed at the device buffer;
    // the server asks for more one mix block at a time.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = kDeviceBufferFrames * kBytesPerFrame;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = kBlockBytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    // No timing updates: nothing here reads the stream's clock, and each update would be a
    // request made, and memory taken, on the mixing thread.
    const auto flags = PA_STREAM_ADJUST_LATENCY;
    if (d->stream == nullptr ||
        pa_stream_connect_playback(d->stream, id.empty() ? nullptr : id.c_str(), &attr, flags,
                                   nullptr, nullptr) < 0 ||
        !run_until(d->loop, [d] { return stream_state(d->stream); })) {
        const bool format = d->stream == nullptr;
        disconnect(d);
        delete d;
        return format ? FMOD_ERR_OUTPUT_FORMAT : FMOD_ERR_INIT;
    }
    pa_stream_set_underflow_callback(d->stream, on_underflow, d);
    // Let the loop release what connecting left behind here, not on the mixing thread.
    while (pa_mainloop_iterate(d->loop, 0, nullptr) > 0) {
    }
    *device = d;
    return FMOD_ERR_NONE;
}

int pulse_write(Device* device, const int16_t* samples, int frames) {
    auto* d = static_cast<PulseDevice*>(device);
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    size_t left = static_cast<size_t>(frames) * kBytesPerFrame;
    const int before = d->underflows;
    while (left > 0) {
        if (stream_state(d->stream) < 0) return -1;
        const size_t room = pa_stream_writable_size(d->stream);
        if (room == static_cast<size_t>(-1)) return -1;
        if (room == 0) {
            // Sleep in the loop until the server asks for more.
            if (!run_until(d->loop, [d] { return writable(d->stream); })) return -1;
            continue;
        }
        const size_t n = std::min(room, left);
        if (pa_stream_write(d->stream, bytes, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return -1;
        bytes += n;
        left -= n;
    }
    // Dispatch whatever arrived meanwhile (timing updates, underflow notices).
    while (pa_mainloop_iterate(d->loop, 0, nullptr) > 0) {
    }
    return d->underflows - before;
}

void pulse_close(Device* device) {
    auto* d = static_cast<PulseDevice*>(device);
    disconnect(d);
    delete d;
}

}  // namespace

const Backend kPulseBackend = {pulse_drivers, pulse_open, pulse_write, pulse_close};

}  // namespace fsound
