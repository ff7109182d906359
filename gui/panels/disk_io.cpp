/*
 * Hands a panel's load and save to the shared state routines, wording only the failed save itself.
 */
#include "gui/panels/disk_io.h"

#include "engine/safe_save.h"
#include "engine/state_list.h"
#include "engine/state_load.h"

std::string load_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    return desk::load_state_record(instrument, path);
}

std::string save_state_file(desk::INSTRUMENT& instrument, const std::string& path) {
    // Filled in by the writer, and read only when the save fails.
    std::string why;
    if (safe_save::save(path, [&instrument](FILE* f) { instrument.save_state(f); }, &why)) return "";
    return "Cannot write " + printable(path) + ": " + why;
}
