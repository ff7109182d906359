// One notice from the audio thread, as a plain value (see notices.h), and its text.
// Generation-free: tools that log notices of either generation share it.
#pragma once

#include <cstdio>

namespace synth {

// kControlNotice: a MIDI controller or Program Change changed the instrument's values
// (value 0): the window shows them again.
enum NoticeCode { kStepNotice = 0, kPatternNotice = 1, kControlNotice = 2 };
constexpr int kNoticeTextSize = 80;

struct Notice {
    int code;   // NoticeCode
    int id;     // the instrument's id
    int value;  // Pattern for a pattern notice, Step for a step notice
    int frame;  // index, within the buffer being rendered, of the frame that ended the step
};

using NoticeHook = void (*)(const Notice& notice, void* context);

// The notice's text as the window receives it: "%d_BEEP_%d" from id and value.
inline void notice_text(const Notice& notice, char (&text)[kNoticeTextSize]) {
    std::snprintf(text, sizeof text, "%d_BEEP_%d", notice.id, notice.value);
}

}  // namespace synth
