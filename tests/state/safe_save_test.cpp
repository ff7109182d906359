// The safe writer: its decisions over every kind of target and permission (a table,
// no root needed), then what each plan does to real files.
#include "storage/safe_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace {

using safe_save::Kind;
using safe_save::Plan;
using safe_save::Target;

// Only the kind is set; the other members keep their defaults, which describe a file the user may
// freely replace.
Target regular() {
    Target t;
    t.kind = Kind::Regular;
    return t;
}

TEST(SafeSaveDecision, EveryKindAndPermission) {
    struct Case {
        const char* what;
        Target target;
        Plan plan;
    };
    // A default Target stands for a name that does not exist yet in a writable directory. The
    // cases below each copy a base and change the few members they are about.
    Target missing;
    Target no_dir = missing;
    no_dir.dir_exists = no_dir.dir_writable = false;
    Target locked_dir = missing;
    locked_dir.dir_writable = false;
    Target dangling = missing;
    dangling.dangling_link = true;
    dangling.dir_writable = false;  // the link's own directory does not matter
    // A rename needs write permission on the directory, not on the file, so replacing would
    // succeed here and defeat the protection. The plan has to refuse by looking at the file
    // itself.
    Target protected_file = regular();
    protected_file.file_writable = false;
    Target protected_in_locked = protected_file;
    protected_in_locked.dir_writable = false;
    // No temporary file can be created beside the target, but the file itself accepts writes, so
    // writing in place is what remains.
    Target in_locked_dir = regular();
    in_locked_dir.dir_writable = false;
    // Renaming a new file over one name would leave the other name with the old contents;
    // HardLinkIsNotSplit shows the effect on disk.
    Target hard_linked = regular();
    hard_linked.links = 2;
    Target foreign = regular();
    foreign.owner_restorable = false;
    auto of_kind = [](Kind k) {
        Target t;
        t.kind = k;
        return t;
    };

    const Case cases[] = {
        {"new name", missing, Plan::Replace},
        {"new name, no such directory", no_dir, Plan::Refuse},
        {"new name, directory not writable", locked_dir, Plan::Refuse},
        {"link to a missing file", dangling, Plan::InPlace},
        {"own writable file", regular(), Plan::Replace},
        {"write-protected file", protected_file, Plan::Refuse},
        {"write-protected file, locked directory", protected_in_locked, Plan::Refuse},
        {"writable file, directory not writable", in_locked_dir, Plan::InPlace},
        {"hard link", hard_linked, Plan::InPlace},
        {"owner cannot be restored", foreign, Plan::InPlace},
        {"directory", of_kind(Kind::Directory), Plan::Refuse},
        {"fifo", of_kind(Kind::Fifo), Plan::Refuse},
        {"device", of_kind(Kind::Device), Plan::Refuse},
        {"socket", of_kind(Kind::Socket), Plan::Refuse},
        {"other", of_kind(Kind::Other), Plan::Refuse},
    };
    for (const Case& c : cases) {
        const safe_save::Decision d = safe_save::decide(c.target);
        EXPECT_EQ(d.plan, c.plan) << c.what;
        // A reason is present exactly when the plan is Refuse, so callers can rely on it there and
        // must not read it for the other plans.
        EXPECT_EQ(d.why != nullptr, c.plan == Plan::Refuse) << c.what;
    }
}

class SafeSave : public InTempDir {
  protected:
    static void put(const std::string& name, const std::string& text) {
        std::ofstream(name) << text;
    }
    static std::string contents(const std::string& name) {
        std::ifstream f(name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static bool save(const std::string& name, const std::string& text, std::string* why) {
        return safe_save::save(
            name, [&text](FILE* f) { std::fputs(text.c_str(), f); }, why);
    }
    static struct stat lstat_of(const std::string& name) {
        struct stat st {};
        lstat(name.c_str(), &st);
        return st;
    }
};

TEST_F(SafeSave, CreatesWithTheUmaskAndReplacesKeepingTheMode) {
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask belongs to the
    // whole process, so it is put back after the save.
    const mode_t old_mask = umask(027);
    std::string why;
    ASSERT_TRUE(save("fresh.sta", "one", &why)) << why;
    umask(old_mask);
    EXPECT_EQ(lstat_of("fresh.sta").st_mode & 07777, 0640u);

    // An unusual mode that a fresh file would not get from the mask, so finding it after the save
    // means it was copied from the old file.
    chmod("fresh.sta", 0604);
    const ino_t before = lstat_of("fresh.sta").st_ino;
    ASSERT_TRUE(save("fresh.sta", "two", &why)) << why;
    EXPECT_EQ(contents("fresh.sta"), "two");
    EXPECT_EQ(lstat_of("fresh.sta").st_mode & 07777, 0604u);
    // The new file is made while the old one still exists, so the two cannot share an inode
    // number; a write in place would have kept it.
    EXPECT_NE(lstat_of("fresh.sta").st_ino, before) << "replaced through a rename";
    EXPECT_EQ(entries(), 1) << "no temporary file left";
}

// Root may hand the new file to the old one's owner, so it replaces as usual.
TEST_F(SafeSave, ReplacedFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can save another user's file by replacing it";
    put("theirs.sta", "old");
    ASSERT_EQ(chown("theirs.sta", 65534, 65534), 0);
    const ino_t before = lstat_of("theirs.sta").st_ino;
    std::string why;
    ASSERT_TRUE(save("theirs.sta", "new", &why)) << why;
    EXPECT_EQ(contents("theirs.sta"), "new");
    EXPECT_EQ(lstat_of("theirs.sta").st_uid, 65534u);
    EXPECT_EQ(lstat_of("theirs.sta").st_gid, 65534u);
    // Without this, a write in place would pass too, since it leaves the owner as it was.
    EXPECT_NE(lstat_of("theirs.sta").st_ino, before);
}

TEST_F(SafeSave, SymlinkIsFollowedAndKept) {
    mkdir("real", 0755);
    put("real/target.sta", "old");
    ASSERT_EQ(symlink("real/target.sta", "link.sta"), 0);
    // The target does not exist yet: saving through the link must create real/new.sta and not put
    // a plain file where the link is.
    ASSERT_EQ(symlink("real/new.sta", "dangling.sta"), 0);
    std::string why;
    ASSERT_TRUE(save("link.sta", "new", &why)) << why;
    ASSERT_TRUE(save("dangling.sta", "created", &why)) << why;
    EXPECT_TRUE(S_ISLNK(lstat_of("link.sta").st_mode));
    EXPECT_TRUE(S_ISLNK(lstat_of("dangling.sta").st_mode));
    EXPECT_EQ(contents("real/target.sta"), "new");
    EXPECT_EQ(contents("real/new.sta"), "created");
}

TEST_F(SafeSave, HardLinkIsNotSplit) {
    put("a.sta", "old");
    ASSERT_EQ(link("a.sta", "b.sta"), 0);
    std::string why;
    // Longer first, then shorter through the other name: the second save shows that writing in
    // place also truncates.
    ASSERT_TRUE(save("a.sta", "new, longer than before", &why)) << why;
    EXPECT_EQ(contents("b.sta"), "new, longer than before");
    ASSERT_TRUE(save("b.sta", "short", &why)) << why;
    EXPECT_EQ(contents("a.sta"), "short") << "the old tail is cut";
}

// A pipe or a directory is refused before anything is opened: no wait for a reader.
TEST_F(SafeSave, NonRegularTargetsAreRefusedUntouched) {
    ASSERT_EQ(mkfifo("pipe.sta", 0600), 0);
    mkdir("dir.sta", 0755);
    // /dev/null accepts writes, so permission alone does not rule it out, and a rename by root
    // would put a plain file in its place; the type check below covers that. The last name is
    // empty.
    for (const char* name : {"pipe.sta", "dir.sta", "/dev/null", "no/such/dir/x.sta", ""}) {
        std::string why;
        EXPECT_FALSE(save(name, "x", &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_TRUE(S_ISFIFO(lstat_of("pipe.sta").st_mode));
    EXPECT_TRUE(S_ISDIR(lstat_of("dir.sta").st_mode));
    EXPECT_TRUE(S_ISCHR(lstat_of("/dev/null").st_mode));
    // The pipe and the directory alone: no temporary file was left and no missing directory was
    // created.
    EXPECT_EQ(entries(), 2);
}

// A write the disk refuses half-way (the file size limit stands in for a full disk)
// leaves the old file whole and no temporary file behind.
TEST_F(SafeSave, FailedWriteLeavesTheOldFileWhole) {
    put("keep.sta", "previous contents");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops. The hard limit stays, so an ordinary user can raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
    setrlimit(RLIMIT_FSIZE, &small);
    // 1000 bytes exceed the limit of 64 but usually fit in the stdio buffer, so the error may
    // first appear when the stream is flushed or closed.
    const std::string record(1000, 'r');
    std::string why[2];
    // Both saves run before any check, because the limit covers every file the process writes,
    // including a test report sent to a file. It is lifted before the first EXPECT.
    const bool saved[2] = {save("keep.sta", record, &why[0]), save("new.sta", record, &why[1])};
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    for (int i : {0, 1}) {
        EXPECT_FALSE(saved[i]);
        EXPECT_FALSE(why[i].empty());
    }
    EXPECT_EQ(contents("keep.sta"), "previous contents");
    // Counts keep.sta alone, so the failed save of new.sta left neither a partial file nor a
    // temporary one.
    EXPECT_EQ(entries(), 1);
}

}  // namespace
