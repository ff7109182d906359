// Rendering what the command line asks, in either generation: one instrument
// (--kind) or the whole rack (--rack).
#pragma once

#include "options.h"

namespace term {
int render(const synthrender::Options& options);
int render_rack(const synthrender::Options& options);
}  // namespace term
namespace desk {
int render(const synthrender::Options& options);
int render_rack(const synthrender::Options& options);
}  // namespace desk
