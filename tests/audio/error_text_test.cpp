#include <gtest/gtest.h>

#include "rack/setup.h"

namespace {

struct ErrorCase {
    int code;
    const char* text;
};

TEST(FmodErrorString, EveryCodeAndTheUnknownOnes) {
    const ErrorCase cases[] = {
        {0, "No errors"},
        {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
        {2, "This command failed because FSOUND_Init was not called"},
        {3, "Error initializing output device."},
        {4, "The output device is already in use and cannot be reused."},
        {5, "Playing the sound failed."},
        {6,
         "Soundcard does not support the features needed for this soundsystem (16bit stereo "
         "output)"},
        {7, "Error setting cooperative level for hardware."},
        {8, "Error creating hardware sound buffer."},
        {9, "File not found"},
        {10, "Unknown file format"},
        {11, "Error loading file"},
        {12, "Not enough memory "},
        {13, "The version number of this file format is not supported"},
        {14, "An invalid parameter was passed to this function"},
        {15, "Tried to use an EAX command on a non EAX enabled channel or output."},
        {16, "Failed to allocate a new channel"},
        {17, "Recording not supported on this device"},
        {18, "Required Mediaplayer codec is not installed"},
        {19, "Unknown error"},
        {-1, "Unknown error"},
        {1 << 30, "Unknown error"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_STREQ(FMOD_ErrorString(c.code), c.text) << "code " << c.code;
}

TEST(OutputName, NamesByCode) {
    const ErrorCase cases[] = {
        {0, "NoSound"},
        {1, "Windows Multimedia Waveout"},
        {2, "Direct Sound"},
        {3, ""},
        {4, "Open Sound System"},
        {5, "Enlightment Sound Daemon"},
        {6, "Alsa"},
        {7, "ASIO"},
        {8, "JACK"},
        {9, ""},
        {-1, ""},
    };
    for (const ErrorCase& c : cases) EXPECT_STREQ(output_name(c.code), c.text) << "code " << c.code;
}

}  // namespace
