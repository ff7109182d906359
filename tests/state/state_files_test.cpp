// The generation-free pieces of the dialogues: listing, name reading, line editing while
// a name is typed.
#include "console/state_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/line_mode.h"
#include "storage/state_list.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

class StateFiles : public InTempDir {
  protected:
    static void touch(const std::string& name, const std::string& text = "old") {
        std::ofstream(name) << text;
    }
    static std::string contents(const std::string& name) {
        std::ifstream f(name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static std::string listing() {
        FILE* out = std::tmpfile();
        list_state_files(out);
        std::rewind(out);
        std::string s;
        for (int c = std::getc(out); c != EOF; c = std::getc(out))
            s.push_back(static_cast<char>(c));
        std::fclose(out);
        return s;
    }
};

TEST_F(StateFiles, ListingShowsRegularStaFilesSortedAndHarmless) {
    for (const char* n : {"b.sta", "a.sta", "B.sta", ".hidden.sta", "notes.txt", "x.sta.bak",
                          "e\x1b[31m.sta", "\xc3\xa9t\xc3\xa9.sta"})
        touch(n);
    fs::create_directory("dir.sta");
    EXPECT_EQ(listing(), "B.sta\na.sta\nb.sta\ne?[31m.sta\n\xc3\xa9t\xc3\xa9.sta\n");
}

// A name is used as typed: a rack saved as "song" is listed too, marked as such; a file
// without an extension that is not a record is not.
TEST_F(StateFiles, RecordsWithoutAnExtensionAreListed) {
    touch("song", std::string("SYNTHRCK") + std::string(24, '\0'));
    touch("letter", "not a record");
    touch("b.rack");
    touch("x.y", "SYNTHRCK");
    FILE* out = std::tmpfile();
    list_records(out, "*.rack", "rack file");
    std::rewind(out);
    std::string s;
    for (int c = std::getc(out); c != EOF; c = std::getc(out)) s.push_back(static_cast<char>(c));
    std::fclose(out);
    EXPECT_EQ(s, "b.rack\nsong (no extension)\n");
}

TEST_F(StateFiles, NameReading) {
    struct Case {
        std::string input;
        NameRead result;
        std::string name;
        const char* rest;
    } cases[] = {
        {"name.sta\nX", NameRead::Name, "name.sta", "X"},
        {"\t name two three\r\nX", NameRead::Cut, "name", "X"},
        {"name \t\r\nX", NameRead::Name, "name", "X"},
        {"last", NameRead::End, "last", ""},  // no Enter: the user backs out
        {"last ", NameRead::End, "last", ""},
        {"half\x04X", NameRead::End, "half", "X"},  // Ctrl-D after part of a name
        {"two words\x04X", NameRead::End, "two", "X"},
        {"\nX", NameRead::Empty, "", "X"},
        {"  ", NameRead::End, "", ""},
        {"", NameRead::End, "", ""},
        {std::string(200, 'n') + " tail\nX", NameRead::Cut, std::string(79, 'n'), "X"},
        {std::string(79, 'n') + "\nX", NameRead::Name, std::string(79, 'n'), "X"},
        // Escape ends a typed line on a terminal: nothing after it belongs to the name.
        {"\x1bX", NameRead::Escape, "", "X"},
        {"na\x1bX", NameRead::Escape, "na", "X"},
        {"name more\x1bX", NameRead::Escape, "name", "X"},
    };
    for (const Case& c : cases) {
        const std::string& input = c.input;
        FILE* in = std::tmpfile();
        std::fputs(input.c_str(), in);
        std::rewind(in);
        std::string name = "stale";
        EXPECT_EQ(read_file_name(in, &name), c.result) << input;
        EXPECT_EQ(name, c.name) << input;
        std::string rest;
        for (int ch = std::getc(in); ch != EOF; ch = std::getc(in))
            rest.push_back(static_cast<char>(ch));
        EXPECT_EQ(rest, c.rest) << input;
        std::fclose(in);
    }
}

// On a terminal in single-key mode, the name is typed with line editing (Backspace
// works); Escape and Ctrl-D end the line at once and back out. Afterwards single-key mode
// is back and the next key is read as typed: no end-of-file flag left over, and nothing of
// an arrow key's sequence.
TEST_F(StateFiles, NameIsTypedWithLineEditingOnATerminal) {
    struct Case {
        std::string typed;
        NameRead result;
        const char* name;
    } cases[] = {
        {"abx\x7f"
         "c.sta\n",
         NameRead::Name, "abc.sta"},          // x erased with Backspace (DEL)
        {"\x04", NameRead::End, ""},          // Ctrl-D
        {"part\x04", NameRead::End, "part"},  // Ctrl-D once, after part of a name
        {"ab\x1b", NameRead::Escape, "ab"},
        {"\x1b[A", NameRead::Escape, ""},  // Up: ESC ends the line
    };
    for (const Case& c : cases) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        termios keys{};
        tcgetattr(slave, &keys);
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        tcsetattr(slave, TCSANOW, &keys);

        FILE* in = fdopen(slave, "r");
        setvbuf(in, nullptr, _IONBF, 0);
        std::string name;
        {
            LineMode line(in);
            ASSERT_EQ(write(master, c.typed.data(), c.typed.size()),
                      static_cast<ssize_t>(c.typed.size()));
            EXPECT_EQ(read_file_name(in, &name), c.result) << c.typed;
            if (c.result == NameRead::Escape) line.discard_typeahead();
        }
        EXPECT_EQ(name, c.name) << c.typed;
        termios after{};
        tcgetattr(slave, &after);
        EXPECT_EQ(after.c_lflag & ICANON, 0u) << "single-key mode is back";
        ASSERT_EQ(write(master, "k", 1), 1);
        EXPECT_EQ(std::getc(in), 'k') << c.typed;
        std::fclose(in);
        close(master);
    }
}

}  // namespace
