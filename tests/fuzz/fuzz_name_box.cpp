// libFuzzer target for the window's LOAD/SAVE name box: any sequence of keys, typed
// characters, clicks and openings, with loads and saves really done in a private
// directory that holds a good record, a cut one, a foreign one and a directory.
//
// Input: events of 3 bytes [what, a, b], the first kMaxEvents of them. The name never
// gets a '/': with one, a typed name reaches files outside the private directory, and
// fuzzers run as root here.
//
// Speed: the directory lies in memory (/dev/shm) when it can; the box's listing is read
// again only after an event that may have saved (the box opens many times an input, and
// each reading is a directory scan, a stat per file and a 32 KB buffer); and after an
// input, only what a save added or replaced is put right.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gui/panels/disk_io.h"
#include "gui/panels/name_box.h"
#include "gui/panels/osc_gui.h"
#include "storage/state_list.h"

namespace {

#define CHECK(c)                \
    do {                        \
        if (!(c)) std::abort(); \
    } while (0)

OSC_GUI* owner = nullptr;
std::string home;                               // the private directory, the working directory
std::map<std::string, struct stat> seed_files;  // what it holds between inputs, as laid out
std::string fresh_record;                       // the panel's record as built
int fuzzer_dir = -1;                            // libFuzzer's working directory, for its own files
int private_dir = -1;
std::vector<std::string> listing;  // state_file_names() as last read
bool listing_stale = true;         // a save may have changed the directory since
off_t laid_dir_size = -1;          // the private directory's size as laid out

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
constexpr const char* kSeeds[] = {"good.sta", "cut.sta", "other.sta", "\x01odd name.sta",
                                  "dir.sta"};

void lay_out(const std::string& name) {
    std::remove(name.c_str());  // a file, or the empty directory
    if (name == "dir.sta") {
        CHECK(mkdir("dir.sta", 0700) == 0);
        return;
    }
    if (name == "good.sta") write_file("good.sta", fresh_record);
    if (name == "cut.sta") write_file("cut.sta", fresh_record.substr(0, fresh_record.size() / 2));
    if (name == "other.sta") write_file("other.sta", std::string(40000, '\x7f'));
    if (name == "\x01odd name.sta") write_file("\x01odd name.sta", "");
}

bool same(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Takes away what saves added, puts back what they replaced or rewrote, and the panel's
// values. Nothing but a save adds a name, and a tmpfs directory's size counts its names,
// so an unchanged size spares the scan.
void restore() {
    struct stat dir_now {};
    CHECK(stat(".", &dir_now) == 0);
    if (dir_now.st_size != laid_dir_size) {
        if (DIR* dir = opendir(".")) {
            while (const dirent* e = readdir(dir)) {
                const std::string n = e->d_name;
                if (n != "." && n != ".." && seed_files.count(n) == 0) std::remove(n.c_str());
            }
            closedir(dir);
        }
        listing_stale = true;
    }
    for (auto& [name, laid] : seed_files) {
        struct stat now {};
        if (lstat(name.c_str(), &now) == 0 && same(now, laid)) continue;
        lay_out(name);
        CHECK(lstat(name.c_str(), &laid) == 0);
        listing_stale = true;
    }
    CHECK(load_state_file(*owner, "good.sta").empty());
}

// The box's lister: the real reading of the directory, done again only when it may give
// another list.
std::vector<std::string> cached_listing() {
    if (listing_stale) {
        listing = state_file_names();
        listing_stale = false;
    }
    return listing;
}

void remove_home() {
    if (home.empty()) return;
    std::system(("rm -rf '" + home + "'").c_str());
}

// Keys other than characters that the box or the window treat specially.
constexpr int kKeys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_F1,
                         SDLK_F2,     SDLK_LEFT,   SDLK_DELETE,   SDLK_TAB,       0};

// Each event may load or save a whole record, so an input costs in proportion to its
// length; libFuzzer grows inputs past a thousand bytes, and the rate fell to a third.
// 120 events still type past the longest name the box takes (79 characters) and open,
// confirm and click around it.
constexpr size_t kMaxEvents = 120;

void check_box() {
    NameBox& box = name_box();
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
    // In memory when it can: the inputs write files by the thousand.
    const bool shm = access("/dev/shm", W_OK | X_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/fuzz_name_box_XXXXXX";
    CHECK(mkdtemp(pattern.data()) != nullptr && chdir(pattern.c_str()) == 0);
    home = pattern;
    private_dir = open(".", O_RDONLY | O_DIRECTORY);
    std::atexit(remove_home);
    CHECK(save_state_file(*owner, "good.sta").empty());
    FILE* f = std::fopen("good.sta", "rb");
    CHECK(f != nullptr);
    for (int c = std::getc(f); c != EOF; c = std::getc(f)) fresh_record += static_cast<char>(c);
    std::fclose(f);
    for (const char* name : kSeeds) {
        lay_out(name);
        CHECK(lstat(name, &seed_files[name]) == 0);
    }
    struct stat dir {};
    CHECK(stat(".", &dir) == 0);
    laid_dir_size = shm ? dir.st_size : -1;  // elsewhere, a size may not count names: always scan
    name_box().set_file_lister(cached_listing);
    enter(fuzzer_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NameBox& box = name_box();
    enter(private_dir);
    bool confirmed = false;  // a load or a save may have run: Enter, or a click in the box
    bool saving = false;     // the box was last opened by SAVE
    size = std::min(size, 3 * kMaxEvents);
    for (size_t at = 0; at + 3 <= size; at += 3) {
        const uint8_t what = data[at], a = data[at + 1], b = data[at + 2];
        const auto key = [&](int symbol, unsigned typed) {
            const bool confirms =
                box.is_open() && (symbol == SDLK_RETURN || symbol == SDLK_KP_ENTER);
            confirmed |= confirms;
            listing_stale |= confirms && saving;  // only a save changes the directory
            box.handle_key(symbol, typed);
        };
        switch (what % 6) {
            case 0:
                saving = what & 0x80;
                box.open(*owner, saving ? DiskAction::Save : DiskAction::Load);
                break;
            case 1:
                box.close();
                break;
            case 2:  // a special key, maybe typing something too
                key(kKeys[a % (sizeof kKeys / sizeof kKeys[0])], b == '/' ? 0 : b);
                break;
            case 3:  // a character key: the symbol, and what it types (SDL's unicode, 16 bits)
            case 4: {
                const unsigned typed = what & 0x80 ? (static_cast<unsigned>(b) << 8 | a) : b;
                if (a == '/' || typed == '/') break;
                key(a, typed);  // the symbol may be Enter's (13)
                break;
            }
            case 5:  // a click about the box: it covers x 6..322, y 4..121 from the panel; it
                     // loads at once under LOAD, and never saves
                confirmed |= box.handle_click(a + (what & 0x80 ? 100 : 0), b);
                box.draw();
                break;
        }
        check_box();
    }
    box.close();
    if (confirmed) restore();
    enter(fuzzer_dir);
    return 0;
}
