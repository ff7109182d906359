#include "gui/shell/output_caption.h"

#include <SDL.h>

#include <cstdio>

#include "rack/output_watch.h"
#include "sound/pacer.h"

namespace {

// The frames-per-second report also writes the caption: while there is news about the
// output it is written again at this pace, so it never stays hidden for long.
constexpr int64_t kRewriteNs = 1'000'000'000;

OutputWatch watch;
const char* shown = "";
int64_t written_ns = 0;

}  // namespace

void show_output_status() {
    const int64_t now = fsound::monotonic_ns();
    const char* line = watch.line(fsound::output_status(), now);
    if (line == shown && (*line == '\0' || now - written_ns < kRewriteNs)) return;
    if (line != shown && *line != '\0') std::printf("%s\n", line);
    SDL_WM_SetCaption(*line != '\0' ? line : "synthdesk", nullptr);
    shown = line;
    written_ns = now;
}
