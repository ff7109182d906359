/*
 * Turns an FMOD error code into fixed English text by indexing a constant table; the strings are
 * literals, so the caller must not free them.
 */
#include "rack/setup.h"

namespace {

// Indexed by FMOD_ERRORS code.
constexpr const char* kErrorTexts[] = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording not supported on this device",
    "Required Mediaplayer codec is not installed",
};
// Taken from the array itself, so a text appended to the table widens the accepted range without
// another edit.
constexpr int kErrorCount = sizeof(kErrorTexts) / sizeof(kErrorTexts[0]);

}  // namespace

const char* FMOD_ErrorString(int code) {
    // Both bounds are tested before the lookup: 9 gives "File not found", while -1 or 19 gives the
    // fallback instead of reading outside the table.
    return code >= 0 && code < kErrorCount ? kErrorTexts[code] : "Unknown error";
}
