#include "record/growing_wav.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "record/recorder.h"

namespace {

std::vector<unsigned char> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t word(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/growing_wav_XXXXXX";
        path = mkdtemp(name);
    }
    // A folder left behind in /tmp fails no test.
    ~TempDir() {
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + path + "'").c_str());
    }
};

}  // namespace

// Between two header updates the file is a valid WAV stating what the last update saw;
// the frames written since are already in the file after it.
TEST(GrowingWav, HeaderStatesTheFramesOfTheLastUpdate) {
    TempDir dir;
    const std::string path = dir.path + "/a.wav";
    GrowingWav wav;
    ASSERT_TRUE(wav.create(path, 48000)) << wav.error();
    auto b = bytes_of(path);
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(word(b, 40), 0u);
    EXPECT_EQ(word(b, 24), 48000u);
    const std::vector<int16_t> frames(200, 7);
    ASSERT_TRUE(wav.append(frames.data(), 100));
    ASSERT_TRUE(wav.update_header());
    ASSERT_TRUE(wav.append(frames.data(), 50));
    b = bytes_of(path);
    EXPECT_EQ(b.size(), 44u + 600u);
    EXPECT_EQ(word(b, 40), 400u);
    EXPECT_EQ(word(b, 4), 436u);
    ASSERT_TRUE(wav.close());
    EXPECT_EQ(word(bytes_of(path), 40), 600u);
}

TEST(GrowingWav, NeverReplacesAFile) {
    TempDir dir;
    const std::string path = dir.path + "/taken.wav";
    std::ofstream(path) << "keep me";
    GrowingWav wav;
    EXPECT_FALSE(wav.create(path, 44100));
    EXPECT_NE(wav.error().find("File exists"), std::string::npos) << wav.error();
    EXPECT_EQ(bytes_of(path).size(), 7u);
}

// Fed by hand as the mixing loop feeds it: blocks reach the file in order, each whole;
// a block that finds the ring full is counted as dropped, never waited for.
TEST(Recorder, WritesWhatTheTapGetsAndCountsWhatTheRingRefuses) {
    TempDir dir;
    Recorder recorder(1 << 14);
    std::string error;
    ASSERT_TRUE(recorder.start(dir.path + "/r.wav", &error)) << error;
    std::vector<int16_t> block(512);
    constexpr int kBlocks = 200;  // 51200 frames, three times the ring, pushed at once
    for (int i = 0; i < kBlocks; ++i) {
        for (int16_t& s : block) s = static_cast<int16_t>(i);
        recorder.mixed(block.data(), 256, 44100);
    }
    const RecordingEnd end = recorder.stop();
    EXPECT_TRUE(end.error.empty()) << end.error;
    EXPECT_EQ(end.frames + static_cast<uint64_t>(end.dropped), kBlocks * 256u);
    EXPECT_GT(end.dropped, 0);
    const auto b = bytes_of(dir.path + "/r.wav");
    ASSERT_EQ(b.size(), 44u + end.frames * 4);
    EXPECT_EQ(word(b, 40), end.frames * 4);
    // The first blocks fit the empty ring; then whole blocks in rising order.
    int last = -1;
    for (size_t at = 44; at < b.size(); at += 1024) {
        const int value = b[at] | b[at + 1] << 8;
        EXPECT_GT(value, last);
        EXPECT_EQ(b[at + 1023], b[at + 1]) << "a block was cut";
        if (last < 63) {
            EXPECT_EQ(value, last + 1);
        }
        last = value;
    }
    recorder.mixed(block.data(), 256, 44100);  // after the stop: nothing is queued
    EXPECT_EQ(recorder.frames(), end.frames);
}
