// The FSOUND_* operations: the layer's state on the main thread (output, driver,
// open streams) and the hand-over of streams to the output in force.
#include "sound/fsound.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "sound/fsound_stream.h"
#include "sound/jack_options.h"
#include "sound/output.h"

namespace {

constexpr float kVersion = 3.74f;
constexpr int kMaxChannels = 1024;  // more would only cost slots the mixer scans

struct Layer {
    int output = FSOUND_OUTPUT_ALSA;  // until the program chooses
    std::vector<fsound::Driver> drivers;
    bool drivers_listed = false;
    int driver = 0;
    bool initialised = false;
    int rate = 0;
    std::unique_ptr<fsound::Output>
        host;  // the output opened last; kept after FSOUND_Close for its status
    fsound::JackOptions jack_options;
    // Remembered here so that it can be set before an output exists; FSOUND_Init passes it on.
    fsound::PassClient* client = nullptr;
    std::string error_detail;  // why the last FSOUND_Init failed, when the code does not say
    std::string init_note;     // what the last FSOUND_Init that succeeded did differently
    std::vector<FSOUND_STREAM*> streams;  // created and not yet closed
};

Layer& layer() {
    static Layer* the_layer = new Layer;  // lives until exit, never destroyed mid-callback
    return *the_layer;
}

// The latest failure. Success does not reset it, so read it only after a call has reported
// failure.
std::atomic<int> g_error{FMOD_ERR_NONE};

// Records a failure and hands back the caller's failure value.
template <typename T>
T fail(int code, T result) {
    // Relaxed order is enough: the code stands alone and announces no other data.
    g_error.store(code, std::memory_order_relaxed);
    return result;
}

// Lists the devices on first use and keeps the answer, even an empty one. Only FSOUND_SetOutput
// discards it, so a fresh look at the devices needs that call, if need be with the same code.
const std::vector<fsound::Driver>& drivers() {
    Layer& l = layer();
    if (!l.drivers_listed) {
        const fsound::OutputKind* kind = fsound::output_kind(l.output);
        l.drivers = kind != nullptr ? kind->list_drivers() : std::vector<fsound::Driver>{};
        l.drivers_listed = true;
    }
    return l.drivers;
}

// Compares the pointer without following it, so a handle that has already been closed can be
// refused without reading freed memory.
bool is_open(FSOUND_STREAM* stream) {
    const auto& s = layer().streams;
    return stream != nullptr && std::find(s.begin(), s.end(), stream) != s.end();
}

}  // namespace

float FSOUND_GetVersion() { return kVersion; }

signed char FSOUND_SetOutput(int outputtype) {
    Layer& l = layer();
    if (l.initialised) return fail(FMOD_ERR_BUSY, 0);
    if (fsound::output_kind(outputtype) == nullptr) return fail(FMOD_ERR_INVALID_PARAM, 0);
    l.output = outputtype;
    // The old list and index belong to the previous output; a kept index could point past the end
    // of the new list.
    l.drivers_listed = false;
    l.driver = 0;
    return 1;
}

int FSOUND_GetOutput() { return layer().output; }

int FSOUND_GetNumDrivers() { return static_cast<int>(drivers().size()); }

const char* FSOUND_GetDriverName(int id) {
    const auto& list = drivers();
    if (id < 0 || id >= static_cast<int>(list.size()))
        return fail<const char*>(FMOD_ERR_INVALID_PARAM, nullptr);
    return list[static_cast<size_t>(id)].name.c_str();
}

signed char FSOUND_SetDriver(int driver) {
    Layer& l = layer();
    if (l.initialised) return fail(FMOD_ERR_BUSY, 0);
    if (driver < 0 || driver >= FSOUND_GetNumDrivers()) return fail(FMOD_ERR_INVALID_PARAM, 0);
    l.driver = driver;
    return 1;
}

signed char FSOUND_Init(int mixrate, int maxchannels, unsigned int) {
    Layer& l = layer();
    if (l.initialised) return fail(FMOD_ERR_BUSY, 0);
    if (mixrate <= 0 || maxchannels <= 0 || maxchannels > kMaxChannels)
        return fail(FMOD_ERR_INVALID_PARAM, 0);
    l.error_detail.clear();
    l.init_note.clear();
    const auto& list = drivers();
    if (list.empty()) {  // no device of this kind
        l.error_detail = fsound::why_no_drivers(l.output);
        return fail(FMOD_ERR_INIT, 0);
    }
    l.host.reset(fsound::output_kind(l.output)->make());
    if (l.host == nullptr) return fail(FMOD_ERR_MEMORY, 0);
    const int code =
        l.host->open(list[static_cast<size_t>(l.driver)].id, mixrate, maxchannels, l.error_detail);
    if (code != FMOD_ERR_NONE) return fail(code, 0);
    l.init_note.swap(l.error_detail);  // an output that opened leaves its note there
    l.host->set_client(l.client);
    l.rate = l.host->rate();  // JACK plays at its server's rate
    l.initialised = true;
    return 1;
}

int FSOUND_GetError() { return g_error.load(std::memory_order_relaxed); }

int FSOUND_GetOutputRate() { return layer().rate; }

FSOUND_STREAM* FSOUND_Stream_Create(FSOUND_STREAMCALLBACK callback, int length, unsigned int mode,
                                    int samplerate, void* userdata) {
    Layer& l = layer();
    if (!l.initialised) return fail<FSOUND_STREAM*>(FMOD_ERR_UNINITIALIZED, nullptr);
    // The mixer neither converts rates nor formats: 16-bit stereo at the mix rate only.
    const bool format = (mode & (FSOUND_16BITS | FSOUND_STEREO)) == (FSOUND_16BITS | FSOUND_STEREO);
    if (callback == nullptr || length < 4 || !format || samplerate != l.rate) {
        return fail<FSOUND_STREAM*>(FMOD_ERR_INVALID_PARAM, nullptr);
    }
    auto* stream = new (std::nothrow)
        FSOUND_STREAM{callback, userdata, std::min(length / 4 * 4, fsound::kBlockBytes), -1, {}};
    if (stream == nullptr) return fail<FSOUND_STREAM*>(FMOD_ERR_MEMORY, nullptr);
    try {
        l.streams.push_back(stream);
    } catch (const std::bad_alloc&) {
        delete stream;
        return fail<FSOUND_STREAM*>(FMOD_ERR_MEMORY, nullptr);
    }
    return stream;
}

// Returns the channel used, or -1. A given channel is tried alone, while FSOUND_FREE tries them
// from 0 upwards until add() accepts one.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    Layer& l = layer();
    if (!l.initialised) return fail(FMOD_ERR_UNINITIALIZED, -1);
    if (!is_open(stream) || channel < FSOUND_FREE || channel >= l.host->channels()) {
        return fail(FMOD_ERR_INVALID_PARAM, -1);
    }
    if (stream->channel >= 0) return fail(FMOD_ERR_PLAY, -1);  // already playing elsewhere
    const int first = channel == FSOUND_FREE ? 0 : channel;
    const int last = channel == FSOUND_FREE ? l.host->channels() - 1 : channel;
    for (int c = first; c <= last; ++c) {
        if (l.host->add(c, stream)) {
            stream->channel = c;
            return c;
        }
    }
    return fail(FMOD_ERR_CHANNEL_ALLOC, -1);
}

int FSOUND_GetChannelsPlaying() {
    Layer& l = layer();
    return l.initialised ? l.host->playing() : 0;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    Layer& l = layer();
    if (!is_open(stream)) return fail(FMOD_ERR_INVALID_PARAM, 0);
    // The output received this pointer through add(), so it has to give it up before the stream is
    // deleted.
    if (stream->channel >= 0 && l.initialised) l.host->remove(stream->channel);
    l.streams.erase(std::find(l.streams.begin(), l.streams.end(), stream));
    delete stream;
    return 1;
}

void FSOUND_Close() {
    Layer& l = layer();
    if (l.host != nullptr) l.host->close();
    // The streams stay in the list, no longer playing, and the caller still has to close each one.
    // The host is closed first, while their channels are still recorded.
    for (FSOUND_STREAM* s : l.streams) s->channel = -1;
    l.initialised = false;
    l.rate = 0;
}

namespace fsound {

long underruns() {
    const Layer& l = layer();
    return l.host != nullptr ? l.host->underruns() : 0;
}

OutputStatus output_status() {
    const Layer& l = layer();
    return l.host != nullptr ? l.host->status() : OutputStatus{OutputState::Closed, 0, 0};
}

// Both texts below are views into the layer's strings; copy them if they must outlast the next
// FSOUND_Init.
const char* error_detail() { return layer().error_detail.c_str(); }

const char* init_note() { return layer().init_note.c_str(); }

// Takes effect when the JACK output is next made, so a change during playback waits for another
// FSOUND_Init.
void set_jack_options(const JackOptions& options) { layer().jack_options = options; }

const JackOptions& jack_options() { return layer().jack_options; }

void set_pass_client(PassClient* client) {
    Layer& l = layer();
    l.client = client;
    // A running output gets the change at once, including null to remove the client.
    if (l.initialised) l.host->set_client(client);
}

void set_stream_name(FSOUND_STREAM* stream, const char* name) {
    if (!is_open(stream)) return;
    // A longer name is cut to fit the field and stays terminated.
    std::snprintf(stream->name, sizeof stream->name, "%s", name);
}

}  // namespace fsound
