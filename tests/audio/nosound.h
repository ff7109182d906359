// A test fixture with the sound layer open on NoSound, closed after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sound/fsound.h"

class NoSound : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        ASSERT_EQ(FSOUND_GetNumDrivers(), 1);
        ASSERT_TRUE(FSOUND_SetDriver(0));
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    }
    void TearDown() override { FSOUND_Close(); }
};

// Polls `done` every millisecond until it holds or `seconds` have passed (a minute by
// default: the limit only decides when a failure is called, on however busy a machine).
template <typename Done>
bool eventually(Done done, double seconds = 60.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
