# The hardening Debian builds its packages with, for every build that is not a sanitizer
# or fuzz build (those instrument memory themselves, and fortified string functions hide
# overflows from AddressSanitizer): position-independent executables, a stack protector,
# fortified C library calls where the compiler optimises, and a read-only relocation
# table bound at start-up (relro, now).
if(NOT SYNTH_SANITIZE STREQUAL "" OR SYNTH_FUZZ)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
# Fortification needs optimisation: at -O0 glibc warns and ignores it.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
