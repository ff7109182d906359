# Terminal input: single keys on standard input, terminal restored at exit.
add_library(terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp)
target_include_directories(terminal PUBLIC ${PROJECT_SOURCE_DIR})
synth_warnings(terminal)
