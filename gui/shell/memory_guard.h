// Memory that cannot be had: std::bad_alloc out of the program's body (the panels, the
// rack and the textures are all made at start-up) ends it with one line on standard
// error and status 1, instead of an abort and a core dump.
#pragma once

int run_or_report_no_memory(const char* program, int (*body)(int argc, char** argv), int argc,
                            char** argv);
