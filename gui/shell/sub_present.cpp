#include "gui/shell/sub_present.h"

#include <GL/glx.h>

#include <cstring>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer copy_sub_buffer = nullptr;

// Whole words only: a longer name holding this one must not pass for it.
bool lists(const char* all, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* at = all; (at = std::strstr(at, name)) != nullptr; at += n)
        if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

}  // namespace

bool init_sub_present() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentDrawable() == 0) return false;
    const char* all = glXQueryExtensionsString(display, DefaultScreen(display));
    if (all == nullptr || !lists(all, "GLX_MESA_copy_sub_buffer")) return false;
    copy_sub_buffer = reinterpret_cast<CopySubBuffer>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return copy_sub_buffer != nullptr;
}

// The drawable is looked up each time: a resize may have given the window a new one.
void present_sub_area(int x, int y, int width, int height) {
    copy_sub_buffer(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}
