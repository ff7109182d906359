// The sound layer: user streams with a fill callback, mixed by one thread onto one
// output device (ALSA, PulseAudio, OSS, or none), or rendered inside JACK's process
// callback (sound/output.h).
//
// Threads: every FSOUND_* call belongs to one thread (the program's main thread); the
// fill callbacks run on the layer's mixing thread (JACK's process thread) between
// FSOUND_Stream_Play and the return of FSOUND_Stream_Close or FSOUND_Close. No FSOUND_* call may be
// made from a fill callback.
//
// Buffers: a stream's fill callback is handed blocks of at most kBlockBytes bytes (and
// never more than the buffer length given at creation), so a parameter change reaches
// the device after one block plus the device's own buffer (about 20 ms). The buffer
// length of FSOUND_Stream_Create is therefore an upper bound on a callback's length,
// not a latency: a stream created with 65536 bytes is still called with 1024.
#pragma once

#include <cstdint>

struct FSOUND_STREAM;  // a user stream; defined in fsound_stream.h

// Fill callback: fills len bytes (len / 4 stereo frames of signed 16-bit samples,
// left then right) and returns 1. The buffer holds silence when it is called.
using FSOUND_STREAMCALLBACK = signed char (*)(FSOUND_STREAM* stream, void* buff, int len,
                                              void* userdata);

// Output codes for FSOUND_SetOutput. Each names the device family this layer opens.
enum FSOUND_OUTPUTTYPES {
    FSOUND_OUTPUT_NOSOUND = 0,  // no device; streams still run at real-time pace
    FSOUND_OUTPUT_WINMM = 1,    // basic PCM output: ALSA PCM devices
    FSOUND_OUTPUT_DSOUND = 2,   // mixing output: the sound daemon's sinks
    FSOUND_OUTPUT_OSS = 4,      // /dev/dsp* devices
    FSOUND_OUTPUT_ESD = 5,      // the sound daemon (PulseAudio / PipeWire) sinks
    FSOUND_OUTPUT_ALSA = 6,     // ALSA PCM devices, "default" first
    FSOUND_OUTPUT_ASIO = 7,     // low-latency output: ALSA "hw:" devices opened directly
    FSOUND_OUTPUT_JACK = 8,     // a JACK client (jackd or PipeWire's JACK); no mixing thread
};

// Error codes returned by FSOUND_GetError (texts: FMOD_ErrorString in rack/setup.h).
enum FMOD_ERRORS {
    FMOD_ERR_NONE = 0,
    FMOD_ERR_BUSY = 1,           // call not allowed after FSOUND_Init
    FMOD_ERR_UNINITIALIZED = 2,  // call needs FSOUND_Init first
    FMOD_ERR_INIT = 3,           // the output device could not be opened
    FMOD_ERR_ALLOCATED = 4,      // the device is in use by another program
    FMOD_ERR_PLAY = 5,           // the stream could not be started
    FMOD_ERR_OUTPUT_FORMAT = 6,  // the device refuses 16-bit stereo at the mix rate
    FMOD_ERR_COOPERATIVELEVEL = 7,
    FMOD_ERR_CREATEBUFFER = 8,
    FMOD_ERR_FILE_NOTFOUND = 9,
    FMOD_ERR_FILE_FORMAT = 10,
    FMOD_ERR_FILE_BAD = 11,
    FMOD_ERR_MEMORY = 12,  // out of memory
    FMOD_ERR_VERSION = 13,
    FMOD_ERR_INVALID_PARAM = 14,  // a bad argument (unknown output, driver index, ...)
    FMOD_ERR_NO_EAX = 15,
    FMOD_ERR_CHANNEL_ALLOC = 16,  // the channel is busy or none is free
    FMOD_ERR_RECORD = 17,
    FMOD_ERR_MEDIAPLAYER = 18,
};

// Stream mode bits. Only 16-bit signed stereo streams are mixed.
constexpr unsigned int FSOUND_16BITS = 0x10;
constexpr unsigned int FSOUND_STEREO = 0x40;
constexpr unsigned int FSOUND_SIGNED = 0x100;
constexpr unsigned int FSOUND_LIBRARY_FLAG = 0x01000000;  // accepted and ignored
constexpr unsigned int FSOUND_STREAM_MODE =               // 0x01000150
    FSOUND_16BITS | FSOUND_STEREO | FSOUND_SIGNED | FSOUND_LIBRARY_FLAG;

constexpr int FSOUND_FREE = -1;  // channel argument of FSOUND_Stream_Play: any free channel

float FSOUND_GetVersion();                     // 3.74
signed char FSOUND_SetOutput(int outputtype);  // before FSOUND_Init; resets the driver to 0
int FSOUND_GetOutput();                        // the output in force (ALSA until set)
int FSOUND_GetNumDrivers();                    // devices of the output in force
const char* FSOUND_GetDriverName(int id);      // printable name; null for a bad index
signed char FSOUND_SetDriver(int driver);      // before FSOUND_Init
// Opens the device and starts the mixing thread; non-zero on success.
signed char FSOUND_Init(int mixrate, int maxchannels, unsigned int flags);
int FSOUND_GetError();  // code of the last failure (FMOD_ERRORS)
// The rate in force once open: the mix rate, or under JACK the server's. 0 before.
int FSOUND_GetOutputRate();
// A stream of `length`-byte buffers at `samplerate` (must equal the mix rate); null on failure.
FSOUND_STREAM* FSOUND_Stream_Create(FSOUND_STREAMCALLBACK callback, int length, unsigned int mode,
                                    int samplerate, void* userdata);
// Starts the stream on `channel` (or FSOUND_FREE); returns the channel, -1 on failure.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
int FSOUND_GetChannelsPlaying();  // streams being mixed
// Stops the stream (its callback is never called again once this returns) and frees it.
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);
// Stops the mixing thread and closes the device. Streams still open stop playing and
// are freed by their FSOUND_Stream_Close.
void FSOUND_Close();

namespace fsound {

class PassClient;  // sound/pass_client.h

constexpr int kBlockFrames = 256;              // frames mixed per pass (5.8 ms at 44100 Hz)
constexpr int kBlockBytes = kBlockFrames * 4;  // the largest length a fill callback gets
constexpr int kDeviceBufferFrames = 768;       // frames queued in the device, at most

long underruns();  // device underruns seen since FSOUND_Init (for benchmarks and tests)
// One line saying why the last FSOUND_Init failed, when the code alone does not
// (no JACK server running, ...); "" otherwise.
const char* error_detail();
// One line to show after FSOUND_Init succeeded, when the output had to differ from what
// was asked (a JACK client name already taken, and the one the server gave); "" otherwise.
const char* init_note();
// One line saying why `output` may list no driver (no sound server, no device) and what
// to try instead; "" for outputs that always have one.
const char* why_no_drivers(int output);

// The output device's health, for the screen. When the device fails, the streams go on
// at real-time pace without it and the layer opens the same output and driver again, at
// most once a second, until it plays again.
enum class OutputState {
    Closed,   // before FSOUND_Init, after FSOUND_Close
    Playing,  // the device takes the mix
    Lost,     // the device failed; reopening it
    Gone,     // the JACK server shut down: nothing to reopen, the streams stand still
};
struct OutputStatus {
    OutputState state;
    int losses;   // failures since FSOUND_Init
    int reopens;  // reopened since FSOUND_Init
};
OutputStatus output_status();  // any thread; never blocks

// Frames from a pass's first frame to the moment it is heard, as the output reports it
// (JACK: the playback latency of the master pair's connections); 0 when the output does
// not say. Any thread; never blocks.
int playback_latency();

// The program's hook into every pass of the streams, under every output: the events of
// the output's event ports at their frames (JACK's midi_in / midi_out), its transport,
// and holding the streams (sound/pass_client.h). At any time; null: none. A client
// replaced or removed may still be in the running pass: it must live until FSOUND_Close.
void set_pass_client(PassClient* client);

}  // namespace fsound
