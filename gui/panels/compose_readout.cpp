#include "gui/panels/compose_readout.h"

#include "engine/compose/note_names.h"
#include "engine/compose/pattern_edits.h"
#include "gui/panels/panel_canvas.h"

void print_generator(float x, float y) {
    const synth::GeneratorSettings& g = desk::pattern_edits().generator;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(150, 255, 150);
    canvas_print(FontSize::Small, x, y, "GEN %s %s", synth::pitch_class_name(g.root),
                 synth::scale_name(g.scale));
    canvas_print(FontSize::Small, x, y - 8, "DENSITY %d%%  SEED %u", g.density, g.seed);
    // A bass line's gestures, once the keys have asked for some.
    if (g.accents != 0 || g.slides != 0)
        canvas_print(FontSize::Small, x, y - 16, "ACCENTS %d%%  SLIDES %d%%", g.accents, g.slides);
    canvas.colour(255, 255, 255);
}
