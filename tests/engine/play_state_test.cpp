// The play state's one writer: the interface asks, the rendering thread takes the
// request once, and a toggle is judged on the state the interface sees.
#include "engine/transport/play_state.h"

#include <gtest/gtest.h>

namespace SYNTH_NS {
namespace {

TEST(PlayState, RequestsWaitForTheRenderingThreadAndAreTakenOnce) {
    struct Step {
        const char* what;
        void (*act)();
        PlayRequest taken;  // what the rendering thread takes next
        PlayState state;    // set by it afterwards (as the rack does)
    };
    const Step steps[] = {
        {"nothing asked", [] {}, PlayRequest::None, PlayState::Playing},
        {"toggle while playing", [] { request_play_toggle(); }, PlayRequest::Stop,
         PlayState::Stopped},
        {"toggle while stopped", [] { request_play_toggle(); }, PlayRequest::Play,
         PlayState::Playing},
        {"two toggles before a block ask the same twice",
         [] {
             request_play_toggle();
             request_play_toggle();
         },
         PlayRequest::Stop, PlayState::Stopped},
        {"the last request wins",
         [] {
             request_play();
             request_stop();
         },
         PlayRequest::Stop, PlayState::StoppedByMidi},
        {"toggle after an outside stop plays", [] { request_play_toggle(); }, PlayRequest::Play,
         PlayState::Playing},
    };
    set_play_state(PlayState::Playing);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(take_play_request(), s.taken);
        EXPECT_EQ(take_play_request(), PlayRequest::None);
        set_play_state(s.state);
        EXPECT_EQ(play_state(), s.state);
        EXPECT_EQ(playing(), s.state == PlayState::Playing);
    }
    set_play_state(PlayState::Playing);
}

}  // namespace
}  // namespace SYNTH_NS
