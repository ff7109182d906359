// Instrument streams, desk generation: the router picks the voice's fill routine by
// kind_name and leaves the buffer alone when the name and the class disagree.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rack/streams.h"

namespace {

// A panel-like class: an extra base plus a voice, overriding the fill routine. The
// router must call the voice's own routine, with the panel as user data.
struct PanelBase {
    virtual ~PanelBase() = default;
    int widgets = 0;
};
struct Panel : PanelBase, desk::TB303 {
    signed char callback(FSOUND_STREAM*, void*, int, void*) override {
        overridden = true;
        return 1;
    }
    bool overridden = false;
};

constexpr int kLen = 2000;  // 500 frames
constexpr unsigned char kUntouched = 0x55;

struct RouteCase {
    const char* what;
    desk::INSTRUMENT* instrument;
    const char* kind;  // written into kind_name
    bool rendered;
};

TEST(DeskRouting, ByKindNameWithTheClassChecked) {
    desk::TB303 tb303;
    desk::TB808 tb808;
    desk::OSC osc;
    Panel panel;
    const RouteCase cases[] = {
        {"TB303", &tb303, "TB303", true},
        {"TB808", &tb808, "TB808", true},
        {"OSC", &osc, "OSC", true},
        {"panel", &panel, "TB303", true},
        {"TB303 named OSC", &tb303, "OSC", false},
        {"OSC named TB808", &osc, "TB808", false},
        {"unknown kind", &tb808, "TB909", false},
        {"empty kind", &osc, "", false},
    };
    for (const RouteCase& c : cases) {
        std::snprintf(c.instrument->kind_name, sizeof c.instrument->kind_name, "%s", c.kind);
        const int before = c.instrument->Step_Sample;
        std::vector<unsigned char> buf(kLen, kUntouched);
        EXPECT_EQ(desk::instrument_callback(nullptr, buf.data(), kLen, c.instrument), 1);
        const bool untouched = buf == std::vector<unsigned char>(kLen, kUntouched);
        EXPECT_EQ(!untouched, c.rendered) << c.what;
        EXPECT_EQ(c.instrument->Step_Sample.get() != before, c.rendered) << c.what;
    }
    EXPECT_FALSE(panel.overridden);
}

}  // namespace
