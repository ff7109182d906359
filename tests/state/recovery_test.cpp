// The recovery rack: written within a second of a change, removed when the rack is back
// to its saved state, offered again by the next run.
#include "storage/recovery.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/transport/song_player.h"
#include "rack_helpers.h"
#include "storage/rack_file.h"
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
    EXPECT_EQ(keeper.path(), dir + "/" + rack_program() + "-" + std::to_string(getpid()) + ".rack");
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

// A song that plays (its sections' patterns and silences) is no change either; an edit of
// the song is one, and the recovery rack keeps the song.
TEST_F(Recovery, ASongPlayingIsNotAChangeAndItsEditsAreKept) {
    TestRack rack;
    for (INSTRUMENT* i : rack.list) i->Power = 1;
#if !SYNTH_DESK
    for (INSTRUMENT* i : rack.list) ASSERT_TRUE(i->copy_playing_to(1));
#endif
    synth::Arrangement song;
    synth::Section other;
    other.patterns = {1, synth::kSilent, 1, 0, synth::kSilent};
    song.insert(1, other);
    song.mode = synth::SongMode::Song;
    song_edits().replace(song);
    RackKeeper keeper(rack.list, dir);
    SongPlayer player;
    player.board().publish(song);
    player.locate(0, rack.list);
    for (int pass = 0; pass < 120; ++pass) {  // into the second section, bar 2
        player.pass(rack.list);
        for (INSTRUMENT* i : rack.list) render_frames(*i, 1024);
    }
    // Ids 4 and 3 (the list is in display order): silent, and on.
    EXPECT_EQ(rack.list[0]->Power.get() + rack.list[1]->Power.get(), 1) << "in the second section";
    EXPECT_FALSE(keeper.unsaved());
    ASSERT_TRUE(song_edits().edit([](synth::Arrangement& a) { return a.set_bars(1, 3); }));
    EXPECT_TRUE(keeper.unsaved());
    keeper.tick(1000);
    keeper.wait_for_disk();
    ASSERT_TRUE(exists(keeper.path()));
    RackImage image;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(read_rack_bytes(keeper.path(), &bytes), "");
    ASSERT_EQ(decode_rack(bytes.data(), bytes.size(), &image), "");
    EXPECT_TRUE(image.has_song && image.song == song_edits().song());
    keeper.mark_saved();
    keeper.wait_for_disk();
    EXPECT_EQ(keeper.finish(), "");
    song_edits().replace(synth::Arrangement{});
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

// Each decline gets a name of its own: a second never replaces the first.
TEST_F(Recovery, DeclinedRacksArePutAsideNotLost) {
    std::vector<std::string> asides;
    for (int run = 0; run < 2; ++run) {
        leave_a_kept_rack();
        TestRack rack;
        RackKeeper keeper(rack.list, dir);
        ASSERT_TRUE(keeper.kept());
        const std::string offered = keeper.offered_path();
        asides.push_back(keeper.put_aside());
        EXPECT_EQ(asides.back().rfind(dir + "/" + rack_program() + "-declined-", 0), 0u)
            << asides.back();
        EXPECT_FALSE(exists(offered));
        EXPECT_FALSE(keeper.kept());
        EXPECT_EQ(keeper.finish(), "");  // nothing changed in this run
    }
    EXPECT_NE(asides[0], asides[1]);
    for (const std::string& aside : asides) EXPECT_TRUE(exists(aside)) << aside;
}

// A run that quits without answering leaves the earlier run's file as it was, beside its own.
TEST_F(Recovery, AnUnansweredRackIsNeverOverwritten) {
    leave_a_kept_rack();
    TestRack rack;
    std::string offered;
    {
        RackKeeper keeper(rack.list, dir);
        offered = keeper.offered_path();
        EXPECT_EQ(keeper.finish(), "");
        EXPECT_TRUE(exists(offered));
    }
    RackKeeper again(rack.list, dir);
    EXPECT_EQ(again.offered_path(), offered);  // offered again
    rack.list[0]->set_Volume_Raise();
    EXPECT_NE(again.finish(), "");
    EXPECT_TRUE(exists(offered));
    EXPECT_TRUE(exists(again.path()));
    EXPECT_NE(again.path(), offered);
}

// Two copies at once: an idle one never removes the busy one's rack, and does not offer
// it while its copy runs; once that copy is gone (killed: it never says finish()), the
// next start offers it.
TEST_F(Recovery, EachRunningCopyKeepsItsOwnRack) {
    TestRack busy_rack, idle_rack;
    auto busy = std::make_unique<RackKeeper>(busy_rack.list, dir);
    RackKeeper idle(idle_rack.list, dir);
    EXPECT_NE(busy->path(), idle.path());
    busy_rack.list[4]->set_Power_Toggle();
    busy->tick(1000);
    busy->wait_for_disk();
    ASSERT_TRUE(exists(busy->path()));
    for (uint64_t ms : {1000, 2000, 3000}) idle.tick(ms);
    idle.wait_for_disk();
    EXPECT_TRUE(exists(busy->path()));
    {
        TestRack rack;
        RackKeeper third(rack.list, dir);
        EXPECT_FALSE(third.kept());  // its copy still runs
    }
    const std::string left = busy->path();
    busy.reset();
    TestRack rack;
    RackKeeper next(rack.list, dir);
    ASSERT_TRUE(next.kept());
    EXPECT_EQ(next.offered_path(), left);
    EXPECT_EQ(next.restore(), "");
    EXPECT_EQ(rack.list[4]->Power.get(), busy_rack.list[4]->Power.get());
    EXPECT_FALSE(exists(left));  // it became the new copy's own rack
    EXPECT_TRUE(exists(next.path()));
}

// Nothing is written in a directory others may write in, nor through a link planted at
// the directory's place or at the rack's own name.
TEST_F(Recovery, TrustsNoDirectoryOrLinkOfOthers) {
    TestRack rack;
    std::filesystem::create_directories("shared/synthrack");
    chmod("shared/synthrack", 0777);
    {
        RackKeeper keeper(rack.list, "shared/synthrack");
        EXPECT_EQ(
            keeper.trouble(),
            "Unsaved changes are not kept: shared/synthrack may be written by others (chmod go-w)");
        rack.list[0]->set_Volume_Raise();
        keeper.tick(1000);
        EXPECT_NE(keeper.finish().find("Unsaved changes lost"), std::string::npos);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shared/synthrack"), {}), 0);
    std::filesystem::create_directories("elsewhere");
    std::filesystem::create_directory_symlink("elsewhere", "linked");
    {
        RackKeeper keeper(rack.list, "linked");
        EXPECT_EQ(keeper.trouble(),
                  "Unsaved changes are not kept: linked is not a directory (a link?)");
    }
    std::FILE* victim = std::fopen("victim.txt", "w");
    std::fputs("notes", victim);
    std::fclose(victim);
    RackKeeper keeper(rack.list, dir);
    std::filesystem::create_symlink(std::filesystem::absolute("victim.txt"), keeper.path());
    rack.list[0]->set_Volume_Raise();
    keeper.tick(1000);
    keeper.wait_for_disk();
    EXPECT_EQ(keeper.trouble(), "");
    EXPECT_FALSE(std::filesystem::is_symlink(keeper.path()));
    EXPECT_EQ(std::filesystem::file_size("victim.txt"), 5u);
}

// Never a shared directory such as /tmp: with no home, the runtime directory or nothing.
TEST_F(Recovery, FindsItsDirectoryLikeOtherStateFiles) {
    const char* names[] = {"XDG_STATE_HOME", "HOME", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, bool>> old;
    for (const char* n : names)
        old.emplace_back(std::getenv(n) ? std::getenv(n) : "", std::getenv(n) != nullptr);
    setenv("XDG_STATE_HOME", "/var/x", 1);
    EXPECT_EQ(recovery_dir(), "/var/x/synthrack");
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the rules say
    setenv("HOME", "/", 1);
    EXPECT_EQ(recovery_dir(), "//.local/state/synthrack");
    if (getpwuid(getuid()) == nullptr || access(getpwuid(getuid())->pw_dir, F_OK) != 0) {
        setenv("HOME", "/nonexistent/home", 1);
        setenv("XDG_RUNTIME_DIR", "/run/user/x", 1);
        EXPECT_EQ(recovery_dir(), "/run/user/x/synthrack");
        unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(recovery_dir(), "");
    }
    for (size_t i = 0; i < old.size(); ++i) {
        if (old[i].second)
            setenv(names[i], old[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace SYNTH_NS
