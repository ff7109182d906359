// What a voice works out afresh at every step, kept for the next time the step comes round.
//
// A voice's phase starts again from 0 at every step, and the filter's cut-off from
// Filter_HiCutOff: from there each frame's value follows from the one before, and the
// waveform or filter coefficient from that value. A pattern plays the same steps over and
// over, so a sweep - the driving values x[0..] from the start of a step and what they give,
// y[m] = f(x[m]) - is worked out once per note and read back after that, which saves a sine
// or cosine and a few divisions per frame.
//
// Reading back is exact: a run uses a sweep only when its own driving value is bit for bit
// the one the sweep holds at that frame, and as every later value follows from it by the
// same arithmetic, the sweep holds exactly what the run would compute. The frame is looked
// for where the step clock stands and where the last run left the sweep: an outside clock
// (a plug-in host, a MIDI or Link transport) moves the step clock a frame or two to put it
// on its grid, while the phase goes on from where it was. Anything else (a state loaded
// mid-step, a filter switched on mid-step, a step longer than the sweep) falls back to
// computing frame by frame.
//
// Audio thread only. The memory is taken when the memo is built, so playing never
// allocates; it is left untouched until a sweep is filled, so a voice that never plays
// (or a short render) does not pay for clearing it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace synth {

class StepMemo {
  public:
    // Frames a sweep covers: a whole step down to about 80 BPM at 44100 Hz.
    static constexpr int kFrames = 8192;

    struct Sweep {
        uint64_t key = 0;
        int length = 0;       // values held: x[0..length), y[0..length)
        uint32_t used = 0;    // when it was last asked for, to let the oldest go
        bool valued = false;  // y holds the values too (phases() fills x alone)
        float* x = nullptr;   // kFrames each, in the memo's one block
        float* y = nullptr;
    };

    // One block for every sweep: of a size the C library maps afresh, so a page of it takes
    // memory only once a sweep is written there, and a memo with room for a whole bank's
    // notes costs what the notes played take.
    explicit StepMemo(int sweeps)
        : sweeps_(static_cast<size_t>(sweeps)),
          block_(new float[static_cast<size_t>(sweeps) * 2 * kFrames]) {
        float* p = block_.get();
        for (Sweep& s : sweeps_) {
            s.x = p;
            s.y = p + kFrames;
            p += 2 * kFrames;
        }
    }

    // The settings the sweeps depend on besides their key (raw bits): when they differ from
    // the last call's, every sweep is stale.
    template <size_t N>
    void depend_on(const std::array<uint32_t, N>& settings) {
        static_assert(N <= kSettings, "more settings than a memo keeps");
        if (settings_size_ == N && std::memcmp(settings_, settings.data(), sizeof settings) == 0)
            return;
        std::memcpy(settings_, settings.data(), sizeof settings);
        settings_size_ = N;
        for (Sweep& s : sweeps_) s.length = 0, s.used = 0, s.valued = false;
        read_ = nullptr;
    }

    // The sweep for `key` with at least `length` values (at most kFrames), filled from
    // x[0] = start with x[m + 1] = next(x[m]) and y[m] = value(x[m]) if it is not held yet;
    // the sweep asked for least recently makes room. nullptr when length is not positive.
    template <typename Next, typename Value>
    const Sweep* sweep(uint64_t key, float start, int length, Next next, Value value) {
        Sweep* s = find(key, length);
        if (s == nullptr) return nullptr;
        if (s->length < length || s->key != key) {
            fill(*s, key, start, length, next);
        }
        if (!s->valued) {
            for (int m = 0; m < s->length; ++m) s->y[m] = value(s->x[m]);
            s->valued = true;
        }
        return s;
    }

    // The same sweep's driving values alone, for a voice that runs without being heard
    // (the power off): its phase moves on as it would, and no value is worked out for it
    // until it plays.
    template <typename Next>
    const Sweep* phases(uint64_t key, float start, int length, Next next) {
        Sweep* s = find(key, length);
        if (s == nullptr) return nullptr;
        if (s->length < length || s->key != key) fill(*s, key, start, length, next);
        return s;
    }

    // The frame of sweep `s` whose driving value is bit for bit `x`, looked for at `j` (the
    // step clock's frame), where the last read left off and at the start, with n more
    // values held after it; the read is then taken to end n frames on. -1 when none holds.
    int locate(const Sweep* s, int j, int n, float x) {
        int at = -1;
        if (s == nullptr) return at;
        if (holds(*s, j, n, x)) {
            at = j;
        } else if (s == read_ && holds(*s, read_end_, n, x)) {
            at = read_end_;
        } else if (holds(*s, 0, n, x)) {
            at = 0;
        } else {
            return at;
        }
        read_ = s;
        read_end_ = at + n;
        return at;
    }

  private:
    static constexpr size_t kSettings = 16;

    static bool holds(const Sweep& s, int at, int n, float x) {
        return at >= 0 && at + n < s.length && std::memcmp(&s.x[at], &x, sizeof x) == 0;
    }

    // The held sweep for `key` with at least `length` values, else the one to fill in its
    // place: a shorter one of that key (a slower tempo), else the one asked for least
    // recently. nullptr when length is not positive; length is then at most kFrames.
    Sweep* find(uint64_t key, int& length) {
        if (length <= 0) return nullptr;
        if (length > kFrames) length = kFrames;
        ++clock_;
        // Runs of one step ask for the same sweep again and again.
        if (last_ != nullptr && last_->length >= length && last_->key == key) {
            last_->used = clock_;
            return last_;
        }
        Sweep* room = nullptr;
        for (Sweep& s : sweeps_) {
            if (s.length == 0 || s.key != key) continue;
            if (s.length >= length) {
                s.used = clock_;
                last_ = &s;
                return &s;
            }
            room = &s;  // held, but too short for a slower tempo
        }
        if (room == nullptr) {
            room = &sweeps_[0];
            for (Sweep& s : sweeps_)
                if (s.used < room->used) room = &s;  // an empty sweep has used 0
        }
        room->length = 0;  // to be filled
        if (read_ == room) read_ = nullptr;
        last_ = room;
        return room;
    }

    template <typename Next>
    void fill(Sweep& s, uint64_t key, float start, int length, Next next) {
        float x = start;
        for (int m = 0; m < length; ++m) {
            s.x[m] = x;
            x = next(x);
        }
        s.key = key;
        s.length = length;
        s.used = clock_;
        s.valued = false;
    }

    std::vector<Sweep> sweeps_;
    std::unique_ptr<float[]> block_;
    uint32_t settings_[kSettings] = {};
    size_t settings_size_ = 0;
    uint32_t clock_ = 0;
    Sweep* last_ = nullptr;        // the sweep the last call gave
    const Sweep* read_ = nullptr;  // the sweep the last located read was in, and its end
    int read_end_ = 0;
};

}  // namespace synth
