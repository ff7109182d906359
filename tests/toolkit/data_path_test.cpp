// Run data: the working directory's copy first, then the installed one.
#include "gui/toolkit/data_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "temp_dir.h"

namespace {

TEST(DataPath, WorkingDirectoryFirstThenInstalledThenTheNameAsAsked) {
    TempDir dir;
    const std::string saved = data_dir();
    ASSERT_EQ(mkdir("installed", 0700), 0);
    ASSERT_EQ(mkdir("installed/RC", 0700), 0);
    ASSERT_EQ(mkdir("RC", 0700), 0);
    TempDir::write("installed/RC/OSC.RC", "installed");
    TempDir::write("installed/Test.ttf", "installed");
    TempDir::write("RC/OSC.RC", "edited here");
    set_data_dir(dir.path() + "/installed");

    struct Case {
        const char* name;
        std::string want;
    } cases[] = {
        {"RC/OSC.RC", "RC/OSC.RC"},                        // the working copy wins
        {"Test.ttf", dir.path() + "/installed/Test.ttf"},  // only installed
        {"OPENGL.TXP", "OPENGL.TXP"},                      // nowhere: the caller reports it
        {"/etc/hostname-none", "/etc/hostname-none"},      // absolute: as given
    };
    for (const Case& c : cases) EXPECT_EQ(data_path(c.name), c.want) << c.name;

    set_data_dir("");
    EXPECT_EQ(data_path("Test.ttf"), "Test.ttf") << "no installed directory known";
    set_data_dir(saved);
}

}  // namespace
