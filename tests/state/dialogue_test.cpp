// The load and save dialogues, driven through files standing for the console.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/state_dialogue.h"
#include "state_helpers.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

namespace fs = std::filesystem;

const std::string kClear = "\x1b[H\x1b[2J";
const std::string kPrompt = "Escape or an empty line goes back.\nEntrez le nom du fichier svp : ";

// Reads from the stream's current position, not from its start: on the input that gives what the
// dialogue left unread, while the output has to be rewound first. `c` stays an int so that a byte
// 0xFF is not taken for EOF.
std::string read_all(FILE* f) {
    std::string s;
    for (int c = std::getc(f); c != EOF; c = std::getc(f)) s.push_back(static_cast<char>(c));
    return s;
}

class Dialogue : public InTempDir {
  protected:
    struct Result {
        std::string out;   // what the dialogue printed
        std::string rest;  // input it left for the key loop
    };
    Result run(bool save, INSTRUMENT& inst, const std::string& input) {
        FILE* in = std::tmpfile();
        FILE* out = std::tmpfile();
        std::fputs(input.c_str(), in);
        std::rewind(in);
        EXPECT_EQ(save ? save_machine_state(&inst, in, out) : load_machine_state(&inst, in, out),
                  1);
        Result r{"", read_all(in)};
        std::rewind(out);
        r.out = read_all(out);
        std::fclose(in);
        std::fclose(out);
        return r;
    }
};

TEST_F(Dialogue, SavesAndLoadsByTheNameAsTyped) {
    OSC saver;
    saver.Volume = -0.25f;
    saver.Notes[3] = 123.0f;
    Result r = run(true, saver, "mystate\n");
    EXPECT_EQ(r.out, kClear + kPrompt);
    EXPECT_EQ(r.rest, "");
    ASSERT_TRUE(fs::is_regular_file("mystate")) << "no extension is added";
    EXPECT_EQ(fs::file_size("mystate"), save_bytes(saver).size());
    EXPECT_EQ(entries(), 1) << "no temporary file is left behind";

    run(true, saver, "b.sta\n");
    run(true, saver, "a.sta  and the rest of the line\ny\nX");

    OSC loader;
    r = run(false, loader, "  mystate\r\nX");
    EXPECT_EQ(r.out, kClear + "a.sta\nb.sta\nmystate (no extension)\n" + kPrompt)
        << "listed by name, bare: .sta files, then records saved without an extension";
    EXPECT_EQ(r.rest, "X") << "the rest of the line is consumed, the next line is not";
    EXPECT_EQ(restored_words(loader), restored_words(saver));
}

// A record of ours is replaced once the user says y; anything else keeps it.
TEST_F(Dialogue, SaveAsksBeforeReplacingARecord) {
    TB808 d;
    run(true, d, "kit.sta\n");
    d.DRUM_FACTOR_1 = 700;
    for (const char* answer :
         {"n\n", "\n", "\x1b", "\x04", "yes please? no: only the first letter counts\n"}) {
        const Result r = run(true, d, std::string("kit.sta\n") + answer);
        EXPECT_NE(r.out.find("[kit.sta] exists (a TB808 state record (" +
                             std::string(SYNTH_DESK ? "synthdesk" : "synthterm") +
                             ")). Replace it? (y/n) "),
                  std::string::npos)
            << r.out;
        TB808 loaded;
        run(false, loaded, "kit.sta\n");
        EXPECT_EQ(loaded.DRUM_FACTOR_1.get(), answer[0] == 'y' ? 700 : TB808().DRUM_FACTOR_1.get())
            << answer;
    }
    EXPECT_EQ(entries(), 1);
}

// A file that is not a record of ours is never replaced: the dialogue says what it is.
TEST_F(Dialogue, SaveNeverReplacesAForeignFile) {
    struct Case {
        const char* name;
        std::string content;
        const char* what;
    } cases[] = {
        {"OPENGL.TXP", "PIXBANK 1\nKNOB pictures/knob.png SIMPLEPART\nEND\n",
         "a text file of 48 bytes"},
        {"knob.png", std::string("\x89PNG\r\n\x1a\n", 8), "a PNG picture"},
        {"short.sta", std::string(1216, 'x'), "a text file of 1216 bytes"},
        {"bits.sta", std::string("\x01\x02\x00", 3), "a file of 3 bytes of unknown content"},
    };
    for (const Case& c : cases) {
        {
            FILE* f = std::fopen(c.name, "wb");
            std::fwrite(c.content.data(), 1, c.content.size(), f);
            std::fclose(f);
        }
        OSC o;
        const Result r = run(true, o, std::string(c.name) + "\ny\nX");
        EXPECT_NE(
            r.out.find(std::string("[") + c.name + "] is " + c.what +
                       ", not a state or rack record: left as it is\nPress Enter to continue\n"),
            std::string::npos)
            << r.out;
        EXPECT_EQ(fs::file_size(c.name), c.content.size()) << c.name;
    }
}

TEST_F(Dialogue, NamesThatCannotBeOpenedAreReportedAndChangeNothing) {
    fs::create_directory("dir.sta");
    struct Case {
        bool save;
        const char* name;
        const char* message;
    } cases[] = {
        {false, "missing.sta", "Cannot open missing.sta: No such file or directory"},
        {false, "dir.sta", "Cannot open dir.sta: not a regular file"},
        {true, "nodir/x.sta", "Cannot save state file [nodir/x.sta]: the directory does not exist"},
        {true, "dir.sta", "Cannot save state file [dir.sta]: it is a directory"},
    };
    for (const Case& c : cases) {
        TB303 t;
        const std::vector<uint32_t> before = restored_words(t);
        const Result r = run(c.save, t, std::string(c.name) + "\n\nX");
        const std::string message = std::string(c.message) + "\nPress Enter to continue\n";
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
        EXPECT_EQ(r.rest, "X") << "the Enter after the message is read";
        EXPECT_EQ(restored_words(t), before);
    }
    EXPECT_EQ(entries(), 1) << "nothing was created";
    EXPECT_TRUE(fs::is_directory("dir.sta"));
}

// A name cut to its first word or to 79 characters is used only once the user says so:
// "notes for-tomorrow.sta" must not quietly become "notes".
TEST_F(Dialogue, CutNameIsConfirmedBeforeAnythingIsWritten) {
    const std::string long_name(79, 'a');
    struct Case {
        bool save;
        std::string typed;
        std::string question;
        bool done;
    } cases[] = {
        {true, std::string(100, 'a') + "\ny\nX", "save as [" + long_name + "]?", true},
        {true, "notes for-tomorrow.sta\nn\nX", "save as [notes]?", false},
        {true, "notes for-tomorrow.sta\n\nX", "save as [notes]?", false},
        {false, long_name + "b more\ny\nX", "load from [" + long_name + "]?", true},
    };
    for (const Case& c : cases) {
        OSC o;
        o.Volume = 0.5f;
        const Result r = run(c.save, o, c.typed);
        EXPECT_EQ(
            r.out.substr(r.out.find(kPrompt) + kPrompt.size()),
            "The name was cut at the first blank or 79 characters: " + c.question + " (y/n) ");
        EXPECT_EQ(r.rest, "X") << "the answer's line is read";
        if (!c.save) {
            EXPECT_EQ(o.Volume.get(), OSC().Volume.get()) << "loaded the saved record";
        }
    }
    EXPECT_TRUE(fs::is_regular_file(long_name));
    EXPECT_FALSE(fs::exists("notes"));
    EXPECT_EQ(entries(), 1);
}

TEST_F(Dialogue, EndOfInputAnEmptyLineOrEscapeTouchesNoFile) {
    for (const char* input : {"", "   ", "\nX", " \t\nX", "\x1bX", "name\x1bX", "a b\x1bX", "name",
                              "part\x04X", "a b\x04X"}) {
        for (bool save : {true, false}) {
            TB808 d;
            const std::vector<uint32_t> before = restored_words(d);
            const Result r = run(save, d, input);
            EXPECT_EQ(r.out, kClear + kPrompt);
            EXPECT_EQ(r.rest, input[0] != '\0' && std::string(input).back() == 'X' ? "X" : "");
            EXPECT_EQ(restored_words(d), before);
            EXPECT_EQ(entries(), 0);
        }
    }
}

// The console entry points read standard input and print on standard output.
TEST_F(Dialogue, ConsoleEntryPointsUseStandardInput) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string typed = "piped.sta\n";
    ASSERT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // With the write end closed, a read past the typed line meets the end of input instead of
    // blocking for ever.
    close(fds[1]);
    const int saved_stdin = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);

    TB303 t;
    testing::internal::CaptureStdout();
    save_machine_state(&t);
    // The capture works on the descriptor, so text still in stdout's buffer has to be pushed out
    // before it ends.
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();

    dup2(saved_stdin, 0);
    close(saved_stdin);
    // The end-of-file mark sticks to stdin even after descriptor 0 is restored; left set, it could
    // make later reads fail at once.
    std::clearerr(stdin);
    EXPECT_EQ(out, kClear + kPrompt);
    EXPECT_EQ(fs::file_size("piped.sta"), save_bytes(t).size());
}

}  // namespace
}  // namespace SYNTH_NS
