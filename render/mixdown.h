// The rendering loop shared by one instrument and the whole rack: the sources are run
// by the sound layer's own stream pass (sound/stream_host.h), each rendering one block
// in turn and the blocks summed and saturated as the programs' outputs mix them, and
// written out at once, so memory stays the same whatever the length. Generation-free:
// a source is any fill routine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/voices/notice_record.h"

namespace synthrender {

// Fills `bytes` bytes with 16-bit stereo frames, as a stream's fill callback does.
using Source = std::function<void(void* buff, int bytes)>;

// The notices posted while rendering, as "FRAME CODE TEXT" lines.
struct NoticeLog {
    long base = 0;   // frame index of the block being rendered
    long limit = 0;  // frames of the render; notices of frames beyond it are not part of it
    std::string lines;
};
// A notice hook (see engine/notices.h) that appends to the NoticeLog in `context`.
void log_notice(const synth::Notice& notice, void* context);

struct Mixdown {
    std::vector<Source> sources;     // in the order the mixing thread calls them
    std::vector<std::string> stems;  // none, or one WAV path per source
    std::string out;                 // the mix; "-" is standard output
    long frames = 0;                 // frames written to each file
    int rate = 44100;                // frames per second
    int block = 0;                   // bytes per callback; the last block is cut to length
    NoticeLog* notices = nullptr;    // printed on standard output after each block
    // Called before each pass with the frames done and the frames the pass would render;
    // returns the frames it renders (1 .. those), so a song's pass can end on a bar line
    // and the next section's tempo begin on that bar's first frame. None: whole blocks.
    std::function<int(long done, int frames)> before_pass;
};

// Thrown when an output cannot be written; main prints it and exits with status 1.
// The files of a failed render are removed.
struct RunError {
    std::string what;
};

void mixdown(const Mixdown& job);

}  // namespace synthrender
