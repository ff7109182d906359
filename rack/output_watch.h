// What the screen says about the output device: a line while the device is lost, a line
// for a few seconds once it is back, nothing while it simply plays. Used by the console
// status screen and the window, on their main threads.
#pragma once

#include <cstdint>

#include "sound/fsound.h"

class OutputWatch {
  public:
    static constexpr const char* kLost = "Sound output lost - reopening it every second";
    static constexpr const char* kGone =
        "JACK server gone - the rack joins it again when it returns";
    static constexpr const char* kBack = "Sound output back";
    static constexpr int64_t kBackShownNs = 5'000'000'000;  // how long "back" stays up

    // The line for `status` at `now_ns` (monotonic), "" when there is nothing to say.
    const char* line(const fsound::OutputStatus& status, int64_t now_ns);

  private:
    int reopens_seen_ = 0;
    int64_t back_until_ns_ = 0;
};
