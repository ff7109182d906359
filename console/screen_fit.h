// Fitting synthterm's screen to the terminal: a screen is written to memory first, so the
// rows it takes at the terminal's width (long lines wrap) are known before it is shown.
// Thread: user interface.
#pragma once

#include <functional>
#include <string>

namespace console {

// What `print` writes on standard output (printf, puts, an instrument's status), as text.
std::string printed(const std::function<void()>& print);

// The rows `text` fills on a terminal `columns` wide: each line at least one, a long one
// as many as it wraps to ("\r" takes no room). The end of the last line counts too: a
// screen that ends with a line end needs one row more than its lines, or it scrolls.
int rows_taken(const std::string& text, int columns);

}  // namespace console
