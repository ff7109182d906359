# Each library sees only its own folder and the folders of the libraries it links.
# synth_room(target folder) gives target an include root of its own, a directory in the
# build tree that holds nothing but a link named like the folder (engine, rack/midi, ...);
# includes keep their project-relative form ("engine/instrument.h"). Because no library
# has the project root on its include path, a header of a layer above it, which it does
# not link, is not found: an include that climbs a layer fails to compile.
function(synth_room target folder)
  string(REPLACE "/" "_" key "${folder}")
  set(root ${PROJECT_BINARY_DIR}/rooms/${key})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
