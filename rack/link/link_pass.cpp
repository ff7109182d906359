#include "rack/link/link_pass.h"

#include <ableton/Link.hpp>
#include <ableton/link/HostTimeFilter.hpp>
#include <chrono>
#include <cmath>

#include "engine/transport/external_control.h"
#include "engine/transport/play_state.h"
#include "engine/transport/sync_state.h"
#include "engine/transport/tempo.h"
#include "engine/transport/tempo_owner.h"
#include "rack/link/beat_grid.h"
#include "rack/link/session.h"
#include "rack/midi/step_grid.h"

namespace SYNTH_NS {

using std::chrono::microseconds;

struct LinkPass::Impl {
    bool begin(int frames, int rate, int latency, const std::vector<INSTRUMENT*>& list);
    void place_steps(const std::vector<INSTRUMENT*>& list) const;
    void join(ableton::Link& link, ableton::Link::SessionState& state, microseconds at);
    bool start_stop(ableton::Link::SessionState& state, microseconds at, microseconds block_end);

    ableton::link::HostTimeFilter<ableton::link::platform::Clock> host_time_;
    double frames_ = 0.0;          // frames rendered since joining: the filter's sample time
    bool driving_ = false;         // Link drove the last block
    bool rack_playing_ = true;     // the rack's play state as the last block left it
    bool session_playing_ = true;  // the session's, as the last block saw it
    midi::StepPlace place_;        // this block's place on the session's grid
};

LinkPass::LinkPass() : impl_(std::make_unique<Impl>()) {}
LinkPass::~LinkPass() = default;

bool LinkPass::begin(int frames, int rate, int latency, const std::vector<INSTRUMENT*>& list) {
    return impl_->begin(frames, rate, latency, list);
}

void LinkPass::place_steps(const std::vector<INSTRUMENT*>& list) const { impl_->place_steps(list); }

bool LinkPass::driving() const { return impl_->driving_; }

int64_t LinkPass::sixteenth() const { return impl_->place_.step; }

bool LinkPass::Impl::begin(int frames, int rate, int latency,
                           const std::vector<INSTRUMENT*>& list) {
    ableton::Link* link = link_sync::session();
    if (link == nullptr) {
        if (driving_) {
            own_tempo(list);
            set_sync_source(SyncSource::Own);  // the rack shows its own clock again
        }
        driving_ = false;
        return false;
    }
    if (!driving_) {
        host_time_.reset();  // the blocks before were not timed against this session
        frames_ = 0.0;
    }
    // When the block's first frame is heard, on Link's clock: the block's start (filtered
    // over the frame count, so a late wake-up does not move the beat) and the output's
    // latency. Peers do the same, so their beats are heard together.
    const microseconds at =
        host_time_.sampleTimeToHostTime(frames_) + microseconds(std::llround(1e6 * latency / rate));
    frames_ += frames;
    const microseconds block_end = at + microseconds(std::llround(1e6 * frames / rate));
    ableton::Link::SessionState state = link->captureAudioSessionState();
    bool changed = false;
    if (!driving_) {
        join(*link, state, at);
        changed = true;
    }
    // The tempo keys steer the session: the change reaches every peer, and comes back
    // to the rack as the session's tempo below. They stay within the rack's range (a
    // peer's tempo outside it is only moved back towards it).
    if (const int delta = take_tempo_requests(); delta != 0) {
        state.setTempo(synth::keyed_tempo(state.tempo(), delta), at);
        changed = true;
    }
    changed = start_stop(state, at, block_end) || changed;
    if (changed) link->commitAudioSessionState(state);
    place_ = midi::place_steps(link_sync::from_zero(state.beatAtTime(at, link_sync::kQuantum)),
                               state.tempo(), rate);
    follow_tempo(static_cast<int>(std::lround(state.tempo())),
                 static_cast<float>(place_.step_frames), list);
    set_sync_source(SyncSource::Link);
    set_played_tempo(state.tempo());
    set_link_peers(static_cast<int>(link->numPeers()));
    return true;
}

// Alone, the rack brings its own tempo and play state to the session. Joining peers
// changes neither side: their tempo becomes the rack's, and the rack plays or stays
// stopped until someone starts or stops.
void LinkPass::Impl::join(ableton::Link& link, ableton::Link::SessionState& state,
                          microseconds at) {
    rack_playing_ = playing();
    if (link.numPeers() == 0) {
        state.setTempo(BPM.get(), at);
        if (rack_playing_ != state.isPlaying()) {
            state.setIsPlayingAndRequestBeatAtTime(rack_playing_, at, 0.0, link_sync::kQuantum);
        }
    }
    session_playing_ = state.isPlaying();
    driving_ = true;
}

// Whichever side changed since the last block wins: a play or stop of the rack (its key,
// its button, MIDI) goes to the session; a start or stop of the session's, once its time
// has come, becomes a play request of the rack's. True when the session state changed.
bool LinkPass::Impl::start_stop(ableton::Link::SessionState& state, microseconds at,
                                microseconds block_end) {
    const bool rack = playing();
    bool changed = false;
    if (rack != rack_playing_ && rack != state.isPlaying()) {
        state.setIsPlayingAndRequestBeatAtTime(rack, at, 0.0, link_sync::kQuantum);
        changed = true;
    } else if (state.isPlaying() != session_playing_ && state.isPlaying() != rack &&
               state.timeForIsPlaying() <= block_end) {
        state.isPlaying() ? request_play() : request_stop();
    }
    rack_playing_ = rack;
    if (state.timeForIsPlaying() <= block_end) session_playing_ = state.isPlaying();
    return changed;
}

void LinkPass::Impl::place_steps(const std::vector<INSTRUMENT*>& list) const {
    for (INSTRUMENT* i : list) {
        if (link_sync::ended_early(i->Step, i->pattern_length(), place_.step, place_.to_boundary,
                                   place_.step_frames)) {
            i->Step_Sample = 0;
        } else {
            place_step(*i, place_.step, place_.to_boundary);
        }
    }
}

}  // namespace SYNTH_NS
