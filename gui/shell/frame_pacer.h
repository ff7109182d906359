// When the window shows its next frame. Events mark panels changed as they come; the
// marks gather until a frame is due, so a panel changed by many events (notices of
// five playing instruments, a fast drag) is drawn once per frame, and frames come at
// most about 60 times a second. A panel whose step alone moved is marked for its step
// lights only, unless something else marks it whole. GL-free; main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct FrameMark {
    int panel;       // index in `panels`
    bool step_only;  // only the step lights need drawing

    bool operator==(const FrameMark& o) const {
        return panel == o.panel && step_only == o.step_only;
    }
};

class FramePacer {
  public:
    static constexpr std::uint32_t FRAME_MS = 16;  // shortest time between two frames

    void mark(int panel);                  // the whole panel at the next frame
    void mark_step(int panel);             // its step lights at the next frame
    void request_frame();                  // a frame even with no panel changed (resize, exposure)
    bool due(std::uint32_t now_ms) const;  // something waits and its time has come
    int wait_ms(std::uint32_t now_ms) const;            // until due; -1 when nothing waits
    std::vector<FrameMark> take(std::uint32_t now_ms);  // marks in order; the frame starts now

  private:
    void add(int panel, bool step_only);

    std::vector<FrameMark> marked_;  // one per panel, in the order first marked
    bool requested_ = false;
    bool shown_ = false;            // a frame was taken before
    std::uint32_t last_frame_ = 0;  // clock at the last frame taken
};
