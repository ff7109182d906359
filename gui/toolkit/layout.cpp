// Layout scripts: load_rc (reader), instantiate and dump_layout.
#include "layout.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data_file.h"
#include "data_path.h"
#include "pixbank.h"
#include "token_reader.h"

namespace {

constexpr size_t WORD_LIMIT = NAME_SIZE - 1;  // longest word kept, in characters
constexpr long NUMBER_RANGE = 1000000;        // accepted magnitude of positions, sizes, angles

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Drops the first and the last character (the quotes around a word).
std::string unquote(const std::string& word) {
    return word.size() >= 2 ? word.substr(1, word.size() - 2) : std::string();
}

struct Section {
    std::string path;
    std::string name;
};

// One load_rc call with the includes it leads to. `reading` holds the sections being
// read, outermost first, so that an include cycle is noticed and skipped.
class LayoutReader {
  public:
    LayoutReader(const LayoutTarget& panel, int number, const ScriptOpener& open)
        : panel_(panel), number_(number), open_(open) {}

    void load(const char* path, const char* section);

  private:
    bool find_section(TokenReader& in, const char* section);
    void read_section(TokenReader& in, const char* path, const char* section);
    void read_comment(TokenReader& in);
    void read_include(TokenReader& in);
    bool read_item(TokenReader& in, const std::string& item);  // false: stop reading
    bool read_numbers(TokenReader& in, const std::string& item, int (&v)[5]);

    const LayoutTarget& panel_;
    int number_;
    const ScriptOpener& open_;
    std::vector<Section> reading_;
    int includes_ = 0;  // includes followed so far
};

void LayoutReader::load(const char* path, const char* section) {
    std::printf("Instrument named [%s]\n", panel_.kind_name ? panel_.kind_name : "");
    FILE* file = open_(path);
    if (!file) {
        std::printf("LOAD_RC [%s] Coulnd't be open \n", path);
        std::exit(-1);
    }
    TokenReader in(file, WORD_LIMIT);
    if (find_section(in, section)) {
        std::printf("*************************\n");
        reading_.push_back({path, section});
        read_section(in, path, section);
        reading_.pop_back();
    }
    std::fclose(file);
}

// A token containing "EOF" ends the search, and so does the physical end of the file
// (the section is then not in the script). A section name that is not the wanted one is
// examined again, so "BEGIN BEGIN X" starts section X.
bool LayoutReader::find_section(TokenReader& in, const char* section) {
    std::string token;
    while (in.next(token) && !contains(token, "EOF")) {
        if (token != "BEGIN") continue;
        if (!in.next(token) || contains(token, "EOF")) break;
        if (token == section) return true;
        in.push_back(token);
    }
    std::printf("FIN FICHIER\n");
    return false;
}

void LayoutReader::read_section(TokenReader& in, const char* path, const char* section) {
    std::string token;
    while (in.next(token)) {
        if (token == "END") return;
        if (token[0] == '#') {
            read_comment(in);
        } else if (contains(token, "INCLUDE")) {
            read_include(in);
        } else if (!read_item(in, token)) {
            return;
        }
    }
    // Reading stops at the physical end of the file when END is missing.
    std::printf("LOAD_RC [%s] section [%s] ends without END\n", path, section);
}

// A commented-out item: two words and five numbers, ignored.
void LayoutReader::read_comment(TokenReader& in) {
    std::printf("Readin Commentary\n");
    std::string word;
    for (int i = 0; i < 2; ++i)
        if (!in.next(word)) return;
    int v[5];
    for (int& n : v)
        if (!in.next_int(n, NUMBER_RANGE)) return;
}

// Reads a section of another script into the same panel, unless that section is already
// being read (an include cycle), the includes nest deeper than MAX_INCLUDE_DEPTH, or
// MAX_INCLUDES includes were already followed.
void LayoutReader::read_include(TokenReader& in) {
    std::string file, section;
    if (!in.next(file) || !in.next(section)) return;
    std::printf("\tFilename to Open [%s] section [%s]\n", file.c_str(), section.c_str());
    for (const Section& s : reading_) {
        if (s.path == file && s.name == section) {
            std::printf("LOAD_RC [%s] section [%s] is already being read: include skipped\n",
                        file.c_str(), section.c_str());
            return;
        }
    }
    if (reading_.size() >= MAX_INCLUDE_DEPTH) {
        std::printf("LOAD_RC [%s] section [%s] nested too deep: include skipped\n", file.c_str(),
                    section.c_str());
        return;
    }
    // Sections that include one another several times would be read exponentially often.
    if (includes_ >= MAX_INCLUDES) {
        std::printf("LOAD_RC [%s] section [%s]: more than %d includes, include skipped\n",
                    file.c_str(), section.c_str(), MAX_INCLUDES);
        return;
    }
    ++includes_;
    load(file.c_str(), section.c_str());
}

// Five integers; a token that is not one drops the item and is read again as the start
// of the next entry.
bool LayoutReader::read_numbers(TokenReader& in, const std::string& item, int (&v)[5]) {
    for (int& n : v) {
        if (in.next_int(n, NUMBER_RANGE)) continue;
        if (!in.at_end()) {
            std::string bad;
            in.next(bad);
            std::printf("LOAD_RC item [%s]: [%s] is not a number, item skipped\n", item.c_str(),
                        bad.c_str());
            in.push_back(bad);
        }
        return false;
    }
    return true;
}

bool LayoutReader::read_item(TokenReader& in, const std::string& item) {
    if (item == "EOF") return false;
    std::string picture, mask;
    if (!in.next(picture) || picture == "EOF") return false;
    if (!in.next(mask) || mask == "EOF") return false;
    int v[5];  // dx, dy, w, h, angle
    if (!read_numbers(in, item, v)) return !in.at_end();
    const std::string name = unquote(item), pic = unquote(picture), msk = unquote(mask);
    std::printf("\tINSTANCIE [%s][%s][%s][%d][%d][%d][%d]\n", name.c_str(), pic.c_str(),
                msk.c_str(), v[0], v[1], v[2], v[3]);
    char instance[NAME_SIZE];
    std::snprintf(instance, sizeof instance, "%s_INSTRUMENT_%d", name.c_str(), number_);
    std::printf("INSTANCIE [%s]\n", instance);
    instantiate(panel_, instance, pic.c_str(), msk.c_str(),
                trunc_to_int(panel_.x + static_cast<float>(v[0])),
                trunc_to_int(panel_.y + static_cast<float>(v[1])), v[2], v[3], v[4]);
    return true;
}

}  // namespace

FILE* open_script_file(const char* path) {
    const std::string script = data_path(path);
    std::string why;
    FILE* file = open_data_file(script, kMaxScriptBytes, "a layout script", &why);
    if (!file)
        std::fprintf(stderr, "Layout script %s cannot be read: %s\n", script.c_str(), why.c_str());
    return file;
}

int load_rc(const LayoutTarget& panel, const char* path, const char* section, int number,
            const ScriptOpener& open) {
    LayoutReader(panel, number, open).load(path, section);
    return 1;
}

SPRITE* instantiate(const LayoutTarget& panel, const char* instance, const char* picture,
                    const char* mask, int x, int y, int w, int h, int angle) {
    SPRITE* s = new SPRITE("", 100, 100, 0, 0, 0, 1.0f, 0, 0);
    s->set_name(picture);
    s->mask = texture_bank ? texture_bank->lookup(mask) : 0;
    s->angle = angle;
    s->set_position(static_cast<float>(x), static_cast<float>(y), 0);
    s->width = static_cast<float>(w);
    s->height = static_cast<float>(h);
    s->set_instance_name(instance);
    panel.widgets->push_back(s);
    return s;
}

int dump_layout(const LayoutTarget& panel, FILE* out) {
    std::fprintf(out, "BEGIN %s\n", panel.kind_name ? panel.kind_name : "");
    for (auto it = panel.widgets->rbegin(); it != panel.widgets->rend(); ++it) {
        SPRITE* w = *it;
        const char* mask = texture_bank ? texture_bank->name_of(w->mask) : "";
        std::snprintf(w->mask_name, sizeof w->mask_name, "%s", mask);
        std::fprintf(out, "\"%s\" \"%s\" \"%s\" %3d %3d %3d %3d %3d \n", w->instance_name, w->name,
                     w->mask_name, trunc_to_int(w->x - panel.x), trunc_to_int(w->y - panel.y),
                     trunc_to_int(w->width), trunc_to_int(w->height), 0);
    }
    std::fprintf(out, "END\n");
    return 1;
}
