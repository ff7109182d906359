// The output's health line through a loss, a return and the seconds after it.
#include "rack/output_watch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fsound::OutputState;
constexpr int64_t kSecond = 1'000'000'000;

TEST(OutputWatch, LostThenBackForAFewSeconds) {
    struct Step {
        OutputState state;
        int reopens;
        int64_t now;
        const char* line;
    };
    const Step steps[] = {
        {OutputState::Playing, 0, 0, ""},
        {OutputState::Lost, 0, 1 * kSecond, OutputWatch::kLost},
        {OutputState::Lost, 0, 9 * kSecond, OutputWatch::kLost},
        {OutputState::Playing, 1, 10 * kSecond, OutputWatch::kBack},
        {OutputState::Playing, 1, 14 * kSecond, OutputWatch::kBack},
        {OutputState::Playing, 1, 15 * kSecond, ""},
        {OutputState::Lost, 1, 16 * kSecond, OutputWatch::kLost},  // lost again
        {OutputState::Playing, 2, 17 * kSecond, OutputWatch::kBack},
        {OutputState::Closed, 2, 18 * kSecond, OutputWatch::kBack},
        {OutputState::Playing, 0, 19 * kSecond,
         OutputWatch::kBack},  // opened afresh: no new return
        {OutputState::Playing, 0, 23 * kSecond, ""},
        {OutputState::Gone, 0, 24 * kSecond, OutputWatch::kGone},  // the JACK server shut down
        {OutputState::Gone, 0, 99 * kSecond, OutputWatch::kGone},
    };
    OutputWatch watch;
    for (const Step& s : steps) {
        EXPECT_EQ(std::string(watch.line({s.state, 0, s.reopens}, s.now)), s.line)
            << "at " << s.now / kSecond << " s";
    }
}

}  // namespace
