# State-file dialogues: the generation-free pieces (screen clearing, listing, name
# reading, safe opening for reading), then the dialogues on synthterm's engine (the window
# has its own name box).
add_library(dialogue_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/state_files.cpp)
synth_room(dialogue_common console)
target_link_libraries(dialogue_common PUBLIC safe_save terminal)
synth_warnings(dialogue_common)

add_library(dialogue_term STATIC ${CMAKE_CURRENT_LIST_DIR}/state_dialogue.cpp)
target_link_libraries(dialogue_term PUBLIC storage_term dialogue_common)
synth_warnings(dialogue_term)
