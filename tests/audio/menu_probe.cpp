// Runs a program's audio setup as the program does (the generation it is built for),
// reading keys from standard input, then reports what it opened:
// "OPEN <result> output=<code> bpm=<tempo>".
#include <cstdio>

#include "rack/streams.h"
#include "sound/fsound.h"

int main() {
    const int result = SYNTH_NS::init_sound();
    printf("OPEN %d output=%d bpm=%d\n", result, FSOUND_GetOutput(), SYNTH_NS::BPM.get());
    FSOUND_Close();
    return 0;
}
