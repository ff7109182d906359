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

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace synth {

class StepMemo {
  public:
    // Frames a sweep covers when the memo is built with room for `frames` a sweep: a
    // whole step down to about 81 BPM at 44100 Hz.
    static constexpr int kFrames = 8192;
    // A step at 20 BPM (the slowest tempo) at 96000 Hz, and a little more: one sweep of
    // this many frames covers any step the engine plays at that rate or below.
    static constexpr int kLongestStep = 72 * 1024;

    struct Sweep {
        uint64_t key = 0;
        int length = 0;      // values held: x[0..length), y[0..length)
        uint32_t used = 0;   // when it was last asked for, to let the oldest go
        int valued = 0;      // y holds y[0..valued) (phases() fills x alone)
        float* x = nullptr;  // room_ each, in the memo's one block
        float* y = nullptr;
    };

    // One block for every sweep: of a size the C library maps afresh, so a page of it takes
    // memory only once a sweep is written there, and a memo with room for a whole bank's
    // notes costs what the notes played take.
    //
    // The block holds sweeps x frames values of each kind, whatever the tempo: a step
    // longer than `frames` (a slower tempo) makes the memo hold fewer, longer sweeps, so a
    // step is read back to its end at any tempo. All its notes are held while notes x
    // frames per step fit in the block: with 255 sweeps of 8192 frames, 255 notes down to
    // about 81 BPM and 63 at 20 BPM, at 44100 Hz.
    explicit StepMemo(int sweeps, int frames = kFrames)
        : sweeps_(static_cast<size_t>(sweeps)),
          total_(static_cast<size_t>(sweeps) * static_cast<size_t>(frames)),
          block_(new float[2 * total_]) {
        lay_out(frames);
    }

    // The settings the sweeps depend on besides their key (raw bits): when they differ from
    // the last call's, every sweep is stale.
    template <size_t N>
    void depend_on(const std::array<uint32_t, N>& settings) {
        static_assert(N <= kSettings, "more settings than a memo keeps");
        // Compared word by word: a call of the C library's memcmp is dear in a short block.
        bool same = settings_size_ == N;
        for (size_t k = 0; k < N; ++k) same = same && settings_[k] == settings[k];
        if (same) return;
        std::memcpy(settings_, settings.data(), sizeof settings);
        settings_size_ = N;
        for (Sweep& s : sweeps_) s.length = 0, s.used = 0, s.valued = 0;
        read_ = nullptr;
    }

    // The sweep for `key` with at least `length` values (at most what the block holds),
    // filled from x[0] = start with x[m + 1] = next(x[m]) and y[m] = value(x[m]) if it is
    // not held yet; the sweep asked for least recently makes room. nullptr when length is
    // not positive.
    template <typename Next, typename Value>
    const Sweep* sweep(uint64_t key, float start, int length, Next next, Value value) {
        Sweep* s = find(key, length);
        if (s == nullptr) return nullptr;
        if (s->length < length || s->key != key) {
            fill(*s, key, start, length, next);
        }
        for (int m = s->valued; m < s->length; ++m) s->y[m] = value(s->x[m]);
        s->valued = s->length;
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
    // recently. nullptr when length is not positive; length is then at most what the
    // block holds.
    Sweep* find(uint64_t key, int& length) {
        if (length <= 0) return nullptr;
        if (static_cast<size_t>(length) > total_) length = static_cast<int>(total_);
        // A new tempo: the steps outgrew the sweeps, or now fill less than half of them.
        // Grown by half at least, so that a tempo ramp does not clear the sweeps at every
        // frame it lengthens the step by.
        if (length > room_) {
            lay_out(static_cast<int>(std::min<size_t>(
                total_, static_cast<size_t>(std::max(length, room_ + room_ / 2)))));
        } else if (length <= room_ / 2 && room_ > base_) {
            lay_out(length);
        }
        ++clock_;
        // Runs of one step ask for the same sweep again and again.
        if (last_ != nullptr && last_->length >= length && last_->key == key) {
            last_->used = clock_;
            return last_;
        }
        Sweep* room = nullptr;
        for (size_t k = 0; k < held_; ++k) {
            Sweep& s = sweeps_[k];
            if (s.length == 0 || s.key != key) continue;
            if (s.length >= length) {
                s.used = clock_;
                last_ = &s;
                return &s;
            }
            room = &s;  // held, but too short for a slower tempo: filled on from its end
        }
        if (room == nullptr) {
            room = &sweeps_[0];
            for (size_t k = 0; k < held_; ++k)
                if (sweeps_[k].used < room->used) room = &sweeps_[k];  // an empty one has used 0
            room->length = 0;                                          // to be filled afresh
            if (read_ == room) read_ = nullptr;
        }
        last_ = room;
        return room;
    }

    // Sweeps of `frames` values each (at least the memo's own): as many as the block
    // holds, none of them holding anything yet.
    void lay_out(int frames) {
        if (base_ == 0) base_ = frames;
        room_ = std::max(frames, base_);
        held_ = std::min(sweeps_.size(), total_ / static_cast<size_t>(room_));
        float* p = block_.get();
        for (size_t k = 0; k < sweeps_.size(); ++k) {
            Sweep& s = sweeps_[k];
            s = Sweep{};
            if (k >= held_) continue;
            s.x = p;
            s.y = p + room_;
            p += 2 * static_cast<size_t>(room_);
        }
        last_ = nullptr;
        read_ = nullptr;
    }

    template <typename Next>
    // Filled to `length` values: a sweep of the same key (a step grown longer) goes on
    // from its last value, any other starts again from `start`.
    void fill(Sweep& s, uint64_t key, float start, int length, Next next) {
        int m = 0;
        float x = start;
        if (s.key == key && s.length > 0) {
            m = s.length;
            x = next(s.x[m - 1]);
        } else {
            s.valued = 0;
        }
        for (; m < length; ++m) {
            s.x[m] = x;
            x = next(x);
        }
        s.key = key;
        s.length = length;
        s.used = clock_;
    }

    std::vector<Sweep> sweeps_;
    const size_t total_;  // values of each kind the block holds
    std::unique_ptr<float[]> block_;
    int base_ = 0;     // frames a sweep has room for at the least ...
    int room_ = 0;     // ... and now
    size_t held_ = 0;  // sweeps of room_ frames the block holds (at most sweeps_.size())
    uint32_t settings_[kSettings] = {};
    size_t settings_size_ = 0;
    uint32_t clock_ = 0;
    Sweep* last_ = nullptr;        // the sweep the last call gave
    const Sweep* read_ = nullptr;  // the sweep the last located read was in, and its end
    int read_end_ = 0;
};

}  // namespace synth
