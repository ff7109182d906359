#include "gui/panels/pattern_feedback.h"

#include "engine/compose/pattern_edits.h"

std::string pattern_key_feedback(desk::INSTRUMENT& instrument, int ch) {
    desk::PatternEdits& edits = desk::pattern_edits();
    switch (ch) {
        case 'B':
            return edits.history(instrument).undo_row() < 0 ? "Nothing to undo" : "";
        case 'N':
            return edits.history(instrument).redo_row() < 0 ? "Nothing to redo" : "";
        case 'C':
            return "Pattern copied (V pastes it)";
        case 'V': {
            if (!edits.clip.full) return "Nothing to paste: copy a pattern first (C)";
            const bool hits = desk::read_pattern(instrument).hits;
            if (edits.clip.pattern.hits != hits)
                return hits ? "Not pasted: the copied pattern holds notes, this one hits"
                            : "Not pasted: the copied pattern holds hits, this one notes";
            return "Pattern pasted";
        }
        default:
            return "";
    }
}
