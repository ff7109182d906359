#include "rack/link/link_pass.h"

#include <algorithm>
#include <cmath>

#include "rack/link/beat_grid.h"
#include "rack/link/session.h"
#include "engine/external_control.h"
#include "engine/tempo.h"
#include "engine/tempo_owner.h"

namespace SYNTH_NS {

using std::chrono::microseconds;

bool LinkPass::begin(int frames, int rate, const std::vector<INSTRUMENT*>& list) {
    ableton::Link* link = link_sync::session();
    if (link == nullptr) {
        if (driving_) own_tempo(list);
        driving_ = false;
        stopped_ = false;
        return false;
    }
    const bool joining = !driving_;
    if (joining) {
        host_time_.reset();  // the blocks before were not timed against this session
        frames_ = 0.0;
    }
    // The block's first frame as Link's clock sees it. Its sound leaves later by the
    // output's latency, which every peer on the same output shares.
    const microseconds at = host_time_.sampleTimeToHostTime(frames_);
    frames_ += frames;
    ableton::Link::SessionState state = link->captureAudioSessionState();
    bool changed = false;
    if (joining) {
        // Alone, the rack brings its own tempo to the session; it plays, and says so to
        // peers that share start and stop.
        if (link->numPeers() == 0) state.setTempo(BPM.get(), at);
        if (!state.isPlaying()) state.setIsPlayingAndRequestBeatAtTime(true, at, 0.0, link_sync::kQuantum);
        changed = true;
        driving_ = true;
        stopped_ = false;
    }
    // The tempo keys steer the session: the change reaches every peer, and comes back
    // to the rack as the session's tempo below.
    if (const int delta = take_tempo_requests(); delta != 0) {
        state.setTempo(state.tempo() + delta, at);
        changed = true;
    }
    if (changed) link->commitAudioSessionState(state);
    const double step_frames = synth::step_frames(rate, state.tempo());
    follow_tempo(static_cast<int>(std::lround(state.tempo())), static_cast<float>(step_frames), list);
    const microseconds block_end = at + microseconds(std::llround(1e6 * frames / rate));
    start_stop(state, block_end);
    if (!stopped_) place_steps(link_sync::grid_point(state.beatAtTime(at, link_sync::kQuantum), step_frames), list);
    return true;
}

// A start or stop of the session takes effect once its time has come, within this block.
void LinkPass::start_stop(const ableton::Link::SessionState& state, microseconds block_end) {
    if (state.isPlaying() == !stopped_ || state.timeForIsPlaying() > block_end) return;
    stopped_ = !state.isPlaying();
}

void LinkPass::place_steps(const link_sync::GridPoint& grid, const std::vector<INSTRUMENT*>& list) {
    for (INSTRUMENT* i : list) {
        const link_sync::Trim trim = link_sync::trim_to_grid(i->Step, i->Pattern_Size, i->NoteDur, grid);
        if (trim.kind == link_sync::Trim::Begin) {
            begin_step(*i, grid.position, true);
        } else {
            i->Step_Sample = trim.step_sample;
        }
    }
}

}  // namespace SYNTH_NS
