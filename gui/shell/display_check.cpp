#include "gui/shell/display_check.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

constexpr const char* kInstead = " or play the rack in this terminal with synthterm.";

std::string no_display() {
    return std::string(
               "synthdesk needs a display, and DISPLAY is not set: start it in a graphical "
               "session (or set DISPLAY, e.g. DISPLAY=:0),") +
           kInstead;
}

std::string unreachable(const char* name) {
    return std::string("synthdesk cannot open the display DISPLAY=") + name +
           ": check that its X server runs and lets you in (xhost, XAUTHORITY)," + kInstead;
}

std::string no_opengl(const char* name) {
    return std::string("synthdesk needs OpenGL, and the display DISPLAY=") + name +
           " offers none (no GLX): install Mesa (libgl1-mesa-dri) or the card's driver," + kInstead;
}

}  // namespace

std::string display_problem() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset, here and for DISPLAY below.
    if (driver != nullptr && driver[0] != '\0') return "";
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') return no_display();
    // With a null name Xlib reads DISPLAY itself, so the message names the display that was tried.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return unreachable(name);
    int error_base = 0;
    int event_base = 0;
    const bool glx = glXQueryExtension(display, &error_base, &event_base) == True;
    XCloseDisplay(display);
    return glx ? "" : no_opengl(name);
}
