#include "rack/midi/decoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace midi {
namespace {

// Bytes that arrive together at one frame; they may hold several messages, or only part of one.
struct Event {
    uint32_t frame;
    std::vector<uint8_t> bytes;
};

struct Expected {
    uint32_t frame;
    Kind kind;
    int channel, data1, data2;
};

struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Expected> messages;
};

std::vector<Message> decode(const std::vector<Event>& events) {
    Decoder d;
    std::vector<Message> out;
    for (const Event& e : events)
        d.feed(e.frame, e.bytes.data(), e.bytes.size(),
               [&](const Message& m) { out.push_back(m); });
    return out;
}

const Case kCases[] = {
    {"note on and off",
     {{3, {0x90, 60, 100}}, {9, {0x80, 60, 0}}},
     {{3, Kind::NoteOn, 0, 60, 100}, {9, Kind::NoteOff, 0, 60, 0}}},
    {"note on of velocity 0 is a note off", {{0, {0x93, 64, 0}}}, {{0, Kind::NoteOff, 3, 64, 0}}},
    {"running status over events",
     {{1, {0xB4, 7, 10, 74}}, {2, {20}}, {5, {7, 127}}},
     {{1, Kind::ControlChange, 4, 7, 10},
      {2, Kind::ControlChange, 4, 74, 20},
      {5, Kind::ControlChange, 4, 7, 127}}},
    {"one-byte messages and running status",
     {{0, {0xC1, 5, 6}}, {4, {0xD2, 9}}},
     {{0, Kind::ProgramChange, 1, 5, 0},
      {0, Kind::ProgramChange, 1, 6, 0},
      {4, Kind::ChannelPressure, 2, 9, 0}}},
    {"pitch bend and poly pressure",
     {{0, {0xEF, 1, 64, 0xA0, 60, 3}}},
     {{0, Kind::PitchBend, 15, 1, 64}, {0, Kind::PolyPressure, 0, 60, 3}}},
    {"real-time bytes inside a message leave it whole",
     {{0, {0x90, 0xF8, 60, 0xFA, 90, 0xFE}}, {7, {0xFC, 0xFB, 0xFF}}},
     {{0, Kind::Clock, 0, 0, 0},
      {0, Kind::Start, 0, 0, 0},
      {0, Kind::NoteOn, 0, 60, 90},
      {7, Kind::Stop, 0, 0, 0},
      {7, Kind::Continue, 0, 0, 0}}},
    {"song position pointer", {{2, {0xF2, 0x10, 0x01}}}, {{2, Kind::SongPosition, 0, 16, 1}}},
    {"system common cancels running status",
     {{0, {0x90, 60, 1, 0xF3, 2, 61, 1}}},
     {{0, Kind::NoteOn, 0, 60, 1}}},
    {"SysEx across events is skipped, clock inside it is not",
     {{0, {0xF0, 0x7E, 0x10}}, {1, {0x20, 0xF8, 0x30}}, {2, {0x40, 0xF7, 0xB0, 1, 2}}},
     {{1, Kind::Clock, 0, 0, 0}, {2, Kind::ControlChange, 0, 1, 2}}},
    {"a status ends an unfinished SysEx",
     {{0, {0xF0, 1, 2, 0xC3, 4}}},
     {{0, Kind::ProgramChange, 3, 4, 0}}},
    {"stray data bytes are dropped", {{0, {1, 2, 3, 0xF7, 4}}, {1, {0xF6, 5}}}, {}},
    {"a message split across events takes the last frame",
     {{0, {0xB2}}, {8, {74}}, {9, {33}}},
     {{9, Kind::ControlChange, 2, 74, 33}}},
    {"a new status drops a half message",
     {{0, {0x90, 60, 0x80, 61, 0}}},
     {{0, Kind::NoteOff, 0, 61, 0}}},
};

TEST(Decoder, Table) {
    for (const Case& c : kCases) {
        const std::vector<Message> got = decode(c.events);
        // The sizes have to agree before the loop, which indexes c.messages by the count of
        // decoded messages.
        ASSERT_EQ(got.size(), c.messages.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            const Expected& e = c.messages[i];
            EXPECT_EQ(got[i].frame, e.frame) << c.name << " #" << i;
            EXPECT_EQ(got[i].kind, e.kind) << c.name << " #" << i;
            EXPECT_EQ(got[i].channel, e.channel) << c.name << " #" << i;
            EXPECT_EQ(got[i].data1, e.data1) << c.name << " #" << i;
            EXPECT_EQ(got[i].data2, e.data2) << c.name << " #" << i;
        }
    }
}

TEST(Decoder, ResetForgetsRunningStatusAndSysEx) {
    Decoder d;
    Message m{};
    d.push(0x90, 0, m);
    // The note on now lacks only its velocity, so without the reset the 100 below would complete
    // it.
    d.push(60, 0, m);
    d.reset();
    EXPECT_FALSE(d.push(100, 0, m));  // no status left to complete
    d.push(0xF0, 0, m);
    d.reset();
    d.push(0xC0, 0, m);
    // Program Change needs one data byte, so the 3 completes it at once after the reset.
    EXPECT_TRUE(d.push(3, 0, m));
}

}  // namespace
}  // namespace midi
