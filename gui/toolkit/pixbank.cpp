// PIXBANK without GL: entries, lookup and the archive reader. Pictures are read and
// uploaded by the bank's PictureLoader.
#include "pixbank.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data_file.h"
#include "data_path.h"
#include "token_reader.h"

PIXBANK* texture_bank = nullptr;

// Texture names equal entry indexes from the start, and the zeroed names let name_of return "" for
// entries not yet filled.
PIXBANK::PIXBANK() : widths{}, heights{}, names{} {
    for (int i = 0; i < MAX_PICTURES; ++i) textures[i] = static_cast<unsigned>(i);
}

// The loader has to be set before the archive is read, since load_picture fails without one.
PIXBANK::PIXBANK(const char* path, PictureLoader picture_loader) : PIXBANK() {
    loader = picture_loader;
    read_archive(path);
}

void PIXBANK::read_archive(const char* path) {
    std::string why;
    FILE* file = open_data_file(path, kMaxScriptBytes, "a picture archive", &why);
    std::printf("Opening File [%s] in directory [%s] Ptr [%p] \n", path, ".",
                static_cast<void*>(file));
    if (!file) {
        char message[NAME_SIZE + 64];
        std::snprintf(message, sizeof message, "Error opening data file [%s]", path);
        std::printf("%s \n", message);
        std::fprintf(stderr, "Picture archive %s cannot be read: %s\n", path, why.c_str());
        std::exit(-1);
    }
    read_archive_file(file);
    std::fclose(file);
}

// Entries NAME FILE KIND after two ignored tokens, up to the token END or the physical
// end of the file (an entry cut short there is not loaded).
void PIXBANK::read_archive_file(FILE* file) {
    TokenReader in(file, ARCHIVE_TOKEN);
    std::string name, path, kind;
    if (!in.next(name) || !in.next(name)) return;  // the two header tokens
    // END counts only where an entry name is expected; as a file or kind token it is taken as
    // ordinary text.
    while (in.next(name) && name != "END") {
        if (!in.next(path) || !in.next(kind)) return;
        std::printf("Nbr elem = %d = %s callable with name [%s] \n", count, name.c_str(),
                    path.c_str());
        // Entries of another kind are read past without loading, and a failed picture prints a
        // message while the remaining entries are still read.
        if (kind == "SIMPLEPART" && load_picture(data_path(path).c_str(), name.c_str()) < 0)
            std::printf("Erreur au de chargement simplepart\n");
    }
}

int PIXBANK::load_picture(const char* file, const char* name) {
    // A match implies count is at least 1, so a duplicate name yields count - 1, which is never
    // negative, and the archive reader does not report it as a failure.
    if (find(name) >= 0) return count - 1;
    if (count >= MAX_PICTURES) {
        std::fprintf(stderr, "PIXBANK full: [%s] not loaded, the bank holds %d pictures\n", name,
                     MAX_PICTURES);
        return -1;
    }
    int w = 0, h = 0;
    // Nothing is recorded until the loader succeeds, so after a failure the next picture reuses
    // the same entry and texture.
    if (!loader || loader(file, textures[count], &w, &h) < 0) return -1;
    std::snprintf(names[count], NAME_SIZE, "%s", name);
    widths[count] = w;
    heights[count] = h;
    // Returns the index just filled and then raises count: the first picture gives 0 and leaves
    // count at 1.
    return count++;
}

int PIXBANK::find(const char* name) const {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0) return i;
    return -1;
}

// A result of 0 can mean either the first entry or an unknown name; callers that must tell them
// apart need find.
int PIXBANK::lookup(const char* name) const {
    const int i = find(name);
    return i < 0 ? 0 : i;
}

const char* PIXBANK::name_of(int index) const {
    return index >= 0 && index < MAX_PICTURES ? names[index] : "";
}
