// libFuzzer target for the window's LOAD/SAVE name box: any sequence of keys, typed
// characters, clicks and openings, with loads and saves really done in a private
// directory that holds a good record, a cut one, a foreign one and a directory.
//
// Input: events of 3 bytes [what, a, b]. The name never gets a '/': with one, a typed
// name reaches files outside the private directory, and fuzzers run as root here.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <SDL.h>

#include "gui/panels/disk_io.h"
#include "gui/panels/name_box.h"
#include "gui/panels/osc_gui.h"

namespace {

#define CHECK(c) \
    do {         \
        if (!(c)) std::abort(); \
    } while (0)

OSC_GUI* owner = nullptr;
std::string home;                  // the private directory, the working directory
std::set<std::string> seed_files;  // what it holds between inputs
std::string fresh_record;          // the panel's record as built
int fuzzer_dir = -1;               // libFuzzer's working directory, for its own files
int private_dir = -1;

// Inputs run in the private directory; libFuzzer writes its corpus and crash files
// by paths relative to its own.
void enter(int dir) { CHECK(fchdir(dir) == 0); }

void write_file(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(name, "wb");
    CHECK(f != nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The directory as an input finds it.
void lay_out_files() {
    write_file("good.sta", fresh_record);
    write_file("cut.sta", fresh_record.substr(0, fresh_record.size() / 2));
    write_file("other.sta", std::string(40000, '\x7f'));
    write_file("\x01odd name.sta", "");
    mkdir("dir.sta", 0700);
}

// Takes away what saves added, puts back what they overwrote, and the panel's values.
void restore() {
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && seed_files.count(n) == 0) std::remove(n.c_str());
        }
        closedir(dir);
    }
    lay_out_files();
    CHECK(load_state_file(*owner, "good.sta").empty());
}

void remove_home() {
    if (home.empty()) return;
    std::system(("rm -rf '" + home + "'").c_str());
}

// Keys other than characters that the box or the window treat specially.
constexpr int kKeys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_F1,
                         SDLK_F2,     SDLK_LEFT,   SDLK_DELETE,   SDLK_TAB,       0};

void check_box() {
    NAME_BOX& box = name_box();
    // A typed name holds at most 79 characters; a clicked one is a file's, of any bytes.
    CHECK(box.name().size() <= 255);
    const auto shown = box.shown_files();
    CHECK(shown.size() <= 10);
    for (const std::string& f : shown) CHECK(f.compare(0, box.name().size(), box.name()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the layout reader prints
    fuzzer_dir = open(".", O_RDONLY | O_DIRECTORY);
    CHECK(fuzzer_dir >= 0 && chdir(SYNTH_SOURCE_DIR) == 0);  // the panel reads RC/OSC.RC
    owner = new OSC_GUI("OSC", 0, 0, 4);
    char pattern[] = "/tmp/fuzz_name_box_XXXXXX";
    CHECK(mkdtemp(pattern) != nullptr && chdir(pattern) == 0);
    home = pattern;
    private_dir = open(".", O_RDONLY | O_DIRECTORY);
    std::atexit(remove_home);
    CHECK(save_state_file(*owner, "good.sta").empty());
    FILE* f = std::fopen("good.sta", "rb");
    CHECK(f != nullptr);
    for (int c = std::getc(f); c != EOF; c = std::getc(f)) fresh_record += static_cast<char>(c);
    std::fclose(f);
    lay_out_files();
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir)) seed_files.insert(e->d_name);
        closedir(dir);
    }
    enter(fuzzer_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NAME_BOX& box = name_box();
    enter(private_dir);
    bool wrote = false;
    for (size_t at = 0; at + 3 <= size; at += 3) {
        const uint8_t what = data[at], a = data[at + 1], b = data[at + 2];
        switch (what % 6) {
        case 0: box.open(*owner, what & 0x80 ? DiskAction::Save : DiskAction::Load); break;
        case 1: box.close(); break;
        case 2: {  // a special key, maybe typing something too
            const int key = kKeys[a % (sizeof kKeys / sizeof kKeys[0])];
            const unsigned typed = b == '/' ? 0 : b;
            wrote |= key == SDLK_RETURN || key == SDLK_KP_ENTER;
            box.handle_key(key, typed);
            break;
        }
        case 3:  // a character key: the symbol, and what it types (SDL's unicode, 16 bits)
        case 4: {
            const unsigned typed = what & 0x80 ? (static_cast<unsigned>(b) << 8 | a) : b;
            if (a == '/' || typed == '/') break;
            box.handle_key(a, typed);
            break;
        }
        case 5:  // a click about the box: it covers x 6..322, y 4..121 from the panel
            wrote |= box.handle_click(a + (what & 0x80 ? 100 : 0), b) && box.is_open();
            box.draw();
            break;
        }
        check_box();
    }
    box.close();
    if (wrote) restore();
    enter(fuzzer_dir);
    return 0;
}
