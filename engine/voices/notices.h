// Notices from the audio thread to a front end (desk generation): code 1 at a
// pattern end, code 0 at a step boundary, each carrying the instrument's id and the
// pattern or step reached. The window shows them as the text "%d_BEEP_%d".
//
// The engine knows nothing of windows: a front end installs a hook. The hook runs on
// the audio thread, so it must not block, lock or allocate; the notice is a plain value
// and nothing is allocated for it. With no hook installed the notice is dropped.
// notice_queue.h is the hook the window uses: it hands notices to its main loop.
#pragma once

#include "engine/voices/generation.h"
#include "engine/voices/notice_record.h"

namespace SYNTH_NS {

using synth::kControlNotice;
using synth::kNoticeTextSize;
using synth::kPatternNotice;
using synth::kStepNotice;
using synth::Notice;
using synth::notice_text;
using synth::NoticeHook;

// Installs (or, with nullptr, removes) the hook. Call it while no stream plays.
void set_notice_hook(NoticeHook hook, void* context);

// Called by the step clock on the audio thread.
void post_notice(int code, int id, int value, int frame);

}  // namespace SYNTH_NS
