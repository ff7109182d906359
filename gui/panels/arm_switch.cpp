#include "gui/panels/arm_switch.h"

#include <cstring>

#include "engine/transport/play_state.h"
#include "rack/midi/recording.h"

bool click_arm(INSTRUMENT_GUI& panel, const SPRITE& widget) {
    if (std::strstr(widget.instance_name, "BUTTON_ARM") == nullptr) return false;
    desk::toggle_record_armed(panel);
    show_arm(panel);
    return true;
}

void show_arm(INSTRUMENT_GUI& panel) {
    const bool armed = desk::record_armed(panel);
    if (SPRITE* w = panel.lookup.matching("BUTTON_ARM"))
        w->set_name(armed ? "CHK_2_ON" : "CHK_2_OFF");
    if (armed && !desk::playing()) panel.show_step(desk::entry_step(panel) + 1);
}

int lit_step(const INSTRUMENT_GUI& panel) {
    if (desk::record_armed(panel) && !desk::playing()) return desk::entry_step(panel) + 1;
    return panel.Step + 1;
}
