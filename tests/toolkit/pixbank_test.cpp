// Texture bank without GL: the archive reader, entries and lookup, with a fake loader.
#include "gui/toolkit/pixbank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// Runs the archive reader of PIXBANK on short texts, with a loader that notes the file name and
// reports a fixed size, so neither GL nor picture files are needed. The list here is shared by the
// loader and the tests; SetUp empties it, and afterwards it tells which entries the reader tried
// to load. read() writes the archive, sets the loader and only then starts the reader, which calls
// the loader as it goes.
std::vector<std::string> loaded;  // files the fake loader was asked for

// Succeeds with a 100 x 60 picture, except for files whose name starts with "bad".
int fake_loader(const char* file, unsigned, int* w, int* h) {
    // Noted before the check, so failed attempts are listed too.
    loaded.push_back(file);
    if (std::strncmp(file, "bad", 3) == 0) return -1;
    *w = 100;
    *h = 60;
    return 0;
}

class Archive : public ::testing::Test {
  protected:
    void SetUp() override { loaded.clear(); }

    // Reads an archive holding text; returns what was printed on standard output.
    std::string read(const std::string& text) {
        TempDir::write("OPENGL.TXP", text);
        ::testing::internal::CaptureStdout();
        bank_.loader = fake_loader;
        bank_.read_archive("OPENGL.TXP");
        return ::testing::internal::GetCapturedStdout();
    }

    TempDir dir_;
    PIXBANK bank_;
};

TEST_F(Archive, EmptyArchiveAndTextureNames) {
    read("PIXBANK 1 END");
    EXPECT_EQ(bank_.count, 0);
    EXPECT_EQ(bank_.lookup("ANY"), 0);
    // The texture numbers are filled in for the whole bank, even with no entry read.
    for (int i = 0; i < MAX_PICTURES; ++i) ASSERT_EQ(bank_.textures[i], static_cast<unsigned>(i));
}

TEST_F(Archive, EntriesKindsDuplicatesAndFailures) {
    const std::string out = read(
        "PIXBANK 1\n"
        "KNOB k.png SIMPLEPART\n"
        "SKIP s.png OTHER\n"
        "BROKEN bad.png SIMPLEPART\n"
        "MASK m.png SIMPLEPART\n"
        "KNOB k2.png SIMPLEPART\n"
        "END\n"
        "AFTER a.png SIMPLEPART\n");
    EXPECT_EQ(bank_.count, 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"k.png", "bad.png", "m.png"}));
    EXPECT_STREQ(bank_.names[0], "KNOB");
    EXPECT_STREQ(bank_.names[1], "MASK");  // a skipped entry takes no index
    EXPECT_EQ(bank_.widths[1], 100);
    EXPECT_EQ(bank_.heights[1], 60);
    EXPECT_EQ(bank_.lookup("MASK"), 1);
    EXPECT_EQ(bank_.lookup("KNOB"), 0);  // the first entry looks like an unknown name
    EXPECT_EQ(bank_.lookup("SKIP"), 0);
    EXPECT_EQ(out, "Opening File [OPENGL.TXP] in directory [.] Ptr [" +
                       out.substr(out.find("Ptr [") + 5, out.find("] \n") - out.find("Ptr [") - 5) +
                       "] \n"
                       "Nbr elem = 0 = KNOB callable with name [k.png] \n"
                       "Nbr elem = 1 = SKIP callable with name [s.png] \n"
                       "Nbr elem = 1 = BROKEN callable with name [bad.png] \n"
                       "Erreur au de chargement simplepart\n"
                       "Nbr elem = 1 = MASK callable with name [m.png] \n"
                       "Nbr elem = 2 = KNOB callable with name [k2.png] \n");
}

TEST_F(Archive, DuplicateOfTheFirstEntryIsStillRecognised) {
    // lookup gives 0 both for the first entry and for an unknown name, so the check for duplicates
    // cannot rest on a result of 0.
    read("H H A a.png SIMPLEPART B b.png SIMPLEPART A c.png SIMPLEPART END");
    EXPECT_EQ(bank_.count, 2);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(Archive, PhysicalEndLongTokensAndAFullBank) {
    const std::string long_name(100, 'N');
    // B has no kind word before the file ends, so it is not added.
    read("H H " + long_name + " a.png SIMPLEPART B b.png");  // no END, B cut short
    EXPECT_EQ(bank_.count, 1);
    EXPECT_EQ(std::string(bank_.names[0]), std::string(ARCHIVE_TOKEN, 'N'));

    PIXBANK full;
    full.loader = fake_loader;
    std::string text = "H H\n";
    for (int i = 0; i < MAX_PICTURES + 5; ++i)
        text += "P" + std::to_string(i) + " p.png SIMPLEPART\n";
    TempDir::write("BIG.TXP", text + "END\n");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    full.read_archive("BIG.TXP");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(full.count, MAX_PICTURES);
    EXPECT_STREQ(full.names[MAX_PICTURES - 1], "P399");
    EXPECT_NE(err.find("PIXBANK full: [P400] not loaded"), std::string::npos);
    // Entries beyond the limit are still read and printed, with the count staying at 400.
    EXPECT_NE(out.find("Nbr elem = 400 = P404 callable"), std::string::npos);
    // An index just past the last entry gives an empty name.
    EXPECT_EQ(full.name_of(MAX_PICTURES), std::string(""));
}

TEST_F(Archive, MissingArchiveEndsTheProgram) {
    PIXBANK bank;
    // The reader exits in a child process, so the tests after this one still run.
    EXPECT_EXIT(bank.read_archive("NOPE.TXP"), ::testing::ExitedWithCode(255), "");
}

}  // namespace
