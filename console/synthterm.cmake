# synthterm: key decoding and the key map (testable without a terminal), then the program.
add_library(synthterm_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rack_dialogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compact_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arm_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compose_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracker_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gesture_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_reference.cpp)
synth_room(synthterm_core console)
target_link_libraries(synthterm_core PUBLIC storage_term front_term dialogue_term record record_midi_term midi_term link_session
                      audio_setup)
synth_warnings(synthterm_core)

if(NOT SYNTH_FUZZ)
  add_executable(synthterm ${CMAKE_CURRENT_LIST_DIR}/synthterm_main.cpp)
  target_link_libraries(synthterm PRIVATE synthterm_core audio_streams_term terminal)
  set_target_properties(synthterm PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SYNTH_RUN_DIR})
  synth_warnings(synthterm)
endif()
