// Temporary files that must not outlive an interrupted render. A render registers each
// temporary file it writes that has a name; SIGINT, SIGTERM, SIGHUP and SIGPIPE (the
// reader of `-o -` gone) remove every registered file and then end the process as the
// signal would have. A handful of files at once (the mix and the
// stems) is all a render writes.
// Thread: the renderer's one thread; the handler only calls unlink().
#pragma once

namespace synthrender {

void install_temp_file_cleanup();           // once, at start
bool register_temp_file(const char* path);  // false when the table is full or the path too long
void unregister_temp_file(const char* path);

}  // namespace synthrender
