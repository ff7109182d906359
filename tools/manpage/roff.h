// Text made safe for troff, the language of manual pages.
#pragma once

#include <string>

// `text` as troff prints it literally: backslashes doubled, hyphens as minus signs (so
// options can be searched for and copied), a leading "." or "'" kept from being a request.
std::string roff(const std::string& text);
