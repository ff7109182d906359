#include "gui/panels/disk_io.h"

#include "storage/guarded_save.h"
#include "storage/state_list.h"
#include "storage/state_load.h"

std::string load_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    return desk::load_state_record(instrument, path);
}

std::string save_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    const safe_save::Guarded saved =
        safe_save::save_guarded(path, [&instrument](FILE* f) { instrument.save_state(f); });
    if (saved.outcome == safe_save::Guarded::NotOurs)
        return "[" + printable(path) + "] " + saved.why;
    if (!saved.saved()) return "Cannot write " + printable(path) + ": " + saved.why;
    return "";
}
