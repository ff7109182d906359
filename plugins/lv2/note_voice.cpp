#include "plugins/lv2/note_voice.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/compose/note_names.h"
#include "engine/tables/kinds.h"
#include "engine/tables/param_table.h"
#include "engine/transport/external_control.h"

namespace plugin {

namespace {

const desk::KindDescriptor& kind_of_main(const desk::INSTRUMENT& main) {
    const desk::KindDescriptor* kind = desk::kind_of(main);
    return kind != nullptr ? *kind : *desk::find_kind("OSC");
}

const desk::ParamRow* step_row(const desk::INSTRUMENT& i) {
    for (const desk::ParamRow* row : desk::kind_param_rows(i))
        if (row->is_step()) return row;
    return nullptr;
}

}  // namespace

NoteVoice::NoteVoice(const desk::INSTRUMENT& main)
    : kind_(kind_of_main(main)), voice_(kind_.make()), rows_(&kind_.rows()) {
    voice_->set_rate(main.rate());
    // Nothing of a pattern plays here: only what a note puts in.
    if (const desk::ParamRow* row = step_row(*voice_))
        for (int k = 0; k < row->count; ++k) row->set(*voice_, k, 0.0f);
}

void NoteVoice::follow(desk::INSTRUMENT& main) {
    for (const desk::ParamRow* row : *rows_)
        if (!row->is_step()) row->set(*voice_, 0, row->get(main, 0));
    voice_->NoteDur = main.NoteDur.get();
    if (kind_.own_tempo != nullptr) *kind_.own_tempo(*voice_) = kind_.own_tempo(main)->get();
}

// The voice's step begins on its next frame, as a step of the pattern begins.
void NoteVoice::restart() {
    desk::begin_step(*voice_, 0, true);
    int16_t dropped[2];
    voice_->callback(nullptr, dropped, sizeof dropped, nullptr);
}

void NoteVoice::strike(int velocity) {
    restart();
    desk::strike(*voice_);
    gain_ = static_cast<float>(velocity) / 127.0f;
    left_ = static_cast<long>(std::ceil(voice_->NoteDur.get())) + 1;
}

void NoteVoice::audition(int note, int velocity) {
    const desk::ParamRow* row = step_row(*voice_);
    if (row == nullptr) return;
    for (int k = 0; k < row->count; ++k) row->set(*voice_, k, synth::note_hz(note));
    restart();
    note_ = note;
    gain_ = static_cast<float>(velocity) / 127.0f;
    left_ = LONG_MAX;
}

// The note sounds on to the end of the step it is in.
void NoteVoice::release(int note) {
    if (note != note_) return;
    note_ = -1;
    left_ = std::max(0L, static_cast<long>(voice_->NoteDur.get()) + 1 - voice_->Step_Sample.get());
}

void NoteVoice::mix(float* const out[2], int from, int to) {
    while (from < to && left_ > 0) {
        const int n = static_cast<int>(std::min<long>({to - from, kChunk, left_}));
        voice_->callback(nullptr, pcm_, n * 4, nullptr);
        for (int k = 0; k < n; ++k) {
            // Times 2^-15, the same bits as a division by 32768 without its cost.
            const float v = gain_ * static_cast<float>(pcm_[2 * k]) * (1.0f / 32768.0f);
            for (int c = 0; c < 2; ++c)
                if (out[c] != nullptr) out[c][from + k] += v;
        }
        from += n;
        left_ -= n;
    }
}

}  // namespace plugin
