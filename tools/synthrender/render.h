// Rendering one instrument of either generation, as the command line asks.
#pragma once

#include "options.h"

namespace term {
int render(const synthrender::Options& options);
}
namespace desk {
int render(const synthrender::Options& options);
}
