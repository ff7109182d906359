#include "console/screen_fit.h"

#include <cstdio>
#include <cstdlib>

namespace console {

// glibc's standard streams are plain variables: stdout is pointed at a memory stream for
// the span of `print` (no other thread of synthterm writes on standard output).
std::string printed(const std::function<void()>& print) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) return "";
    FILE* const screen = stdout;
    std::fflush(screen);
    stdout = memory;
    print();
    stdout = screen;
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

int rows_taken(const std::string& text, int columns) {
    if (columns <= 0) columns = 1;
    int rows = 0;
    int width = 0;  // characters of the line so far
    for (const char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            ++width;
            continue;
        }
        rows += width == 0 ? 1 : (width + columns - 1) / columns;
        width = 0;
    }
    return rows + (width == 0 ? 1 : (width + columns - 1) / columns);
}

}  // namespace console
