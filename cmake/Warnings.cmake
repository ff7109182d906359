# Warnings on our own code only; third-party headers come in as SYSTEM. They become
# errors only when asked (the test script does), so that a newer compiler with new
# warnings never breaks a user's build.
option(SYNTH_WERROR "Treat warnings as errors" OFF)
function(synth_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${SYNTH_WERROR}>:-Werror>)
endfunction()
