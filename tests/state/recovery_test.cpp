// The recovery rack: written within a second of a change, removed when the rack is back
// to its saved state, offered again by the next run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/rack_file.h"
#include "engine/recovery.h"
#include "rack_helpers.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class Recovery : public InTempDir {
protected:
    const std::string dir = "state/synthrack";  // made by the first write, parents too
    // An earlier run that quit with a change unsaved.
    void leave_a_kept_rack() {
        TestRack rack;
        RackKeeper keeper(rack.list, dir);
        rack.list[4]->set_Power_Toggle();
        keeper.finish();
    }
    void TearDown() override {
        BPM = 133;
        InTempDir::TearDown();
    }
};

TEST_F(Recovery, KeepsAChangeWithinASecondAndForgetsItOnceSaved) {
    TestRack rack;
    RackKeeper keeper(rack.list, dir);
    EXPECT_EQ(keeper.path(), dir + "/" + rack_program() + ".rack");
    EXPECT_FALSE(keeper.kept());
    const auto tick = [&keeper](uint64_t ms) {
        keeper.tick(ms);
        keeper.wait_for_disk();
    };
    tick(0);
    EXPECT_FALSE(exists(keeper.path()));  // nothing changed: nothing to keep
    rack.list[0]->set_Volume_Raise();
    tick(500);
    EXPECT_FALSE(exists(keeper.path()));  // checked at most once a second
    tick(1000);
    ASSERT_TRUE(exists(keeper.path()));
    EXPECT_EQ(keeper.trouble(), "");
    rack.list[0]->set_Volume_Lower();  // back to the saved value: nothing unsaved
    tick(2000);
    EXPECT_FALSE(exists(keeper.path()));
    BPM = 150;
    tick(3000);
    EXPECT_TRUE(exists(keeper.path()));  // the tempo is part of the rack
    keeper.mark_saved();
    keeper.wait_for_disk();
    EXPECT_FALSE(exists(keeper.path()));
    EXPECT_EQ(keeper.finish(), "");
}

// What the music moves by itself is not a change of the user's.
TEST_F(Recovery, PlayingIsNotAChange) {
    TestRack rack;
    for (INSTRUMENT* i : rack.list) i->Power = 1;
    RackKeeper keeper(rack.list, dir);
    for (INSTRUMENT* i : rack.list) render_frames(*i, 44100);
    EXPECT_FALSE(keeper.unsaved());
    keeper.tick(5000);
    keeper.wait_for_disk();
    EXPECT_FALSE(exists(keeper.path()));
}

TEST_F(Recovery, AQuitWithChangesSaysWhereTheyAreAndTheNextRunRestoresThem) {
    std::vector<uint32_t> changed;
    {
        TestRack rack;
        RackKeeper keeper(rack.list, dir);
        fill_valid(*rack.list[1], 2);
        BPM = 97;
        rack.list[1]->recalculate_NoteDur();  // a rack's steps follow its tempo
        changed = restored_words(*rack.list[1], true);
        const std::string said = keeper.finish();  // no tick since the change: written now
        EXPECT_NE(said.find(keeper.path()), std::string::npos) << said;
        EXPECT_TRUE(exists(keeper.path()));
    }
    BPM = 133;
    TestRack rack;
    RackKeeper keeper(rack.list, dir);
    ASSERT_TRUE(keeper.kept());
    keeper.tick(0);  // an answer is awaited: the kept file must stay as it is
    EXPECT_EQ(keeper.restore(), "");
    EXPECT_EQ(BPM, 97);
    EXPECT_EQ(restored_words(*rack.list[1], true), changed);
    EXPECT_TRUE(keeper.unsaved());  // restored is not saved
    EXPECT_NE(keeper.finish(), "");
    EXPECT_TRUE(exists(keeper.path()));
}

TEST_F(Recovery, ADeclinedRackIsPutAsideNotLost) {
    leave_a_kept_rack();
    TestRack rack;
    RackKeeper keeper(rack.list, dir);
    ASSERT_TRUE(keeper.kept());
    const std::string aside = keeper.put_aside();
    EXPECT_EQ(aside, dir + "/" + rack_program() + "-declined.rack");
    EXPECT_TRUE(exists(aside));
    EXPECT_FALSE(exists(keeper.path()));
    EXPECT_FALSE(keeper.kept());
    EXPECT_EQ(keeper.finish(), "");  // nothing changed in this run
}

// A run that quits without answering keeps the earlier run's file, and its own changes too.
TEST_F(Recovery, AnUnansweredRackIsNeverOverwritten) {
    leave_a_kept_rack();
    TestRack rack;
    RackKeeper keeper(rack.list, dir);
    EXPECT_EQ(keeper.finish(), "");
    EXPECT_TRUE(exists(keeper.path()));  // still the earlier run's
    RackKeeper again(rack.list, dir);
    rack.list[0]->set_Volume_Raise();
    EXPECT_NE(again.finish(), "");
    EXPECT_TRUE(exists(dir + "/" + rack_program() + "-declined.rack"));
    EXPECT_TRUE(exists(again.path()));
}

TEST_F(Recovery, FindsItsDirectoryLikeOtherStateFiles) {
    const char* old_state = std::getenv("XDG_STATE_HOME");
    const std::string saved = old_state ? old_state : "";
    setenv("XDG_STATE_HOME", "/var/x", 1);
    EXPECT_EQ(recovery_dir(), "/var/x/synthrack");
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the rules say
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(recovery_dir(), std::string(std::getenv("HOME")) + "/.local/state/synthrack");
    if (old_state) setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace SYNTH_NS
