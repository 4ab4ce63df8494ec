# glimvora_library(<target> <folder> <sources>...): a static library of the
# sources in src/<folder>. Its headers are included as "<folder>/name.hpp"
# through an include directory of the target's own, which holds only a link
# to src/<folder>: a target sees the headers of what it links, nothing more.
function(glimvora_library target folder)
  add_library(${target} STATIC ${ARGN})
  set(include_root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${include_root})
  if(NOT EXISTS ${include_root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${include_root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC glimvora_flags)
endfunction()
