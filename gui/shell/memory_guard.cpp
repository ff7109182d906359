#include "gui/shell/memory_guard.h"

#include <cstdio>
#include <new>

int run_or_report_no_memory(const char* program, int (*body)(int argc, char** argv), int argc,
                            char** argv) {
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%s: out of memory, it stops here: close other programs and start it again\n",
                     program);
        return 1;
    }
}
