#include "gui/panels/disk_io.h"

#include <sys/stat.h>

#include <cstring>

#include "console/state_files.h"
#include "engine/fields.h"
#include "engine/safe_save.h"

namespace {

// A record of this kind: exactly its size, with the kind's name in its kind field. The
// file is left at its start.
bool is_record_of(desk::INSTRUMENT& instrument, FILE* file) {
    const desk::FieldTable& table = desk::record_fields(instrument);
    const desk::FieldDesc* kind = table.find("kind_name");
    struct stat st {};
    if (kind == nullptr || fstat(fileno(file), &st) != 0 ||
        st.st_size != static_cast<off_t>(table.record_size))
        return false;
    char text[sizeof instrument.kind_name] = {};
    const bool read = std::fseek(file, kind->offset, SEEK_SET) == 0 &&
                      std::fread(text, 1, sizeof text, file) == sizeof text;
    std::rewind(file);
    return read && std::strncmp(text, instrument.kind_name, sizeof text) == 0;
}

std::string shown(const std::string& path) { return printable(path); }

}  // namespace

std::string load_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    std::string why;
    FILE* file = open_regular_file(path, &why);
    if (file == nullptr) return "Cannot open " + shown(path) + ": " + why;
    if (!is_record_of(instrument, file)) {
        std::fclose(file);
        return shown(path) + " is not a " + instrument.kind_name + " state record";
    }
    instrument.load_state(file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "Cannot read " + shown(path) + ": read error" : "";
}

std::string save_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    std::string why;
    if (safe_save::save(path, [&instrument](FILE* f) { instrument.save_state(f); }, &why)) return "";
    return "Cannot write " + shown(path) + ": " + why;
}
