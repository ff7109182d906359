// The rack's place in an Ableton Link session: joined or not, and the Link
// object the rendering thread reads its timeline from.
//
// Link finds its peers by UDP multicast on every network interface. No Link object exists
// until the rack first joins (--link, or the join key / control), so a run that never
// joins opens no socket. Once made it lives as long as the process (the rendering thread
// may hold it at any time); leaving only disables it.
//
// Threads: join / leave / toggle on the interface thread; session() on the
// rendering thread, where only Link's audio-thread calls may be used
// (captureAudioSessionState, commitAudioSessionState, clock).
#pragma once

// Declared, not included: the interface files that only join and leave never compile Link
// and asio; the rendering thread's pass includes Link itself.
namespace ableton {
class Link;
}

namespace link_sync {

void join();    // makes the Link object at the first call; enables it with start/stop sync
void leave();   // disables it; the rack goes back to its own tempo at its next block
void toggle();  // the join / leave key and control
bool joined();  // any thread

// The rendering thread's Link: null until the first join, and while not joined.
ableton::Link* session();

}  // namespace link_sync
