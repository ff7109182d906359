#include "gui/panels/panel_kinds.h"

#include "gui/panels/osc_gui.h"
#include "gui/panels/silent_controls.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"

namespace {

template <class P>
INSTRUMENT_GUI* make(const char* name, int x, int y, int id) {
    return new P(name, x, y, id);
}

const PanelKind* kinds() {
    static const PanelKind table[] = {
        {desk::find_kind("TB303"), TB303_GUI::kScript, &make<TB303_GUI>, false, false, false, false,
         true, nullptr},
        {desk::find_kind("TB808"), TB808_GUI::kScript, &make<TB808_GUI>, true, false, true, false,
         false, kDrumSilent},
        {desk::find_kind("OSC"), OSC_GUI::kScript, &make<OSC_GUI>, false, true, false, true, false,
         kOscSilent},
    };
    static_assert(sizeof table / sizeof table[0] == desk::kKindCount, "a panel for every kind");
    return table;
}

}  // namespace

const PanelKind* panel_kind(const desk::KindDescriptor& kind) {
    const PanelKind* table = kinds();
    for (int k = 0; k < desk::kKindCount; ++k)
        if (table[k].kind == &kind) return &table[k];
    return nullptr;
}

const PanelKind* panel_kind_of(const INSTRUMENT_GUI& panel) {
    const desk::KindDescriptor* kind = desk::kind_of(panel);
    return kind != nullptr ? panel_kind(*kind) : nullptr;
}

INSTRUMENT_GUI* make_panel(const desk::KindDescriptor& kind, const char* name, int x, int y,
                           int id) {
    const PanelKind* panel = panel_kind(kind);
    return panel != nullptr ? panel->make(name, x, y, id) : nullptr;
}
