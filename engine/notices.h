// Notices from the audio thread to a front end (desk generation): code 1 at a
// pattern end, code 0 at a step boundary, each with an 80-byte heap text
// "%d_BEEP_%d" (instrument id, then the pattern or step it carries).
//
// The engine knows nothing of windows: a front end installs a hook, which takes
// ownership of the text (release it with free()). With no hook installed the notice
// is dropped and nothing is allocated. The hook runs on the audio thread and must not
// block; a hook that cannot deliver a notice frees its text.
#pragma once

#include "generation.h"

namespace SYNTH_NS {

enum NoticeCode { kStepNotice = 0, kPatternNotice = 1 };
constexpr int kNoticeTextSize = 80;

// `frame` is the index, within the buffer being rendered, of the frame that ended the step.
using NoticeHook = void (*)(int code, char* text, int frame, void* context);

// Installs (or, with nullptr, removes) the hook. Call it while no stream plays.
void set_notice_hook(NoticeHook hook, void* context);

// Called by the step clock on the audio thread.
void post_notice(int code, int id, int value, int frame);

}  // namespace SYNTH_NS
