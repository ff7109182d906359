// When the window shows its next frame. Events mark panels changed as they come; the
// marks gather until a frame is due, so a panel changed by many events (notices of
// five playing instruments, a fast drag) is drawn once per frame, and frames come at
// most about 60 times a second. GL-free; main thread only.
#pragma once

#include <cstdint>
#include <vector>

class FRAME_PACER {
public:
    static constexpr std::uint32_t FRAME_MS = 16;  // shortest time between two frames

    void mark(int panel);      // panel to draw at the next frame (once, however often marked)
    void request_frame();      // a frame even with no panel changed (resize, exposure)
    bool due(std::uint32_t now_ms) const;      // something waits and its time has come
    int wait_ms(std::uint32_t now_ms) const;   // until due; -1 when nothing waits
    std::vector<int> take(std::uint32_t now_ms);  // the marks in order; the frame starts now

private:
    std::vector<int> marked_;
    bool requested_ = false;
    bool shown_ = false;             // a frame was taken before
    std::uint32_t last_frame_ = 0;   // clock at the last frame taken
};
