// A listener on the master mix: whatever the mixing loops send to the output (the
// mixing thread's device block, JACK's master pair) is also handed to the tap, if one
// is set. The recorder is the tap; the mixing loops know nothing more of it.
//
// Thread: tap_mix() runs on the audio thread, so a tap's mixed() must not lock,
// allocate, print or touch a file. set_mix_tap() may be called from any thread; a tap,
// once set, must outlive every mixing loop (the recorder lives as long as the process).
#pragma once

#include <cstdint>

namespace fsound {

class MixTap {
  public:
    // `samples` holds `frames` interleaved 16-bit stereo frames, as they go out, at
    // `rate` frames per second.
    virtual void mixed(const int16_t* samples, int frames, int rate) = 0;

  protected:
    ~MixTap() = default;
};

void set_mix_tap(MixTap* tap);                               // null: nobody listens
void tap_mix(const int16_t* samples, int frames, int rate);  // audio thread

}  // namespace fsound
