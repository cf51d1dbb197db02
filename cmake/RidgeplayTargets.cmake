# Shared settings for our own targets. Sources are globbed per folder so that a new class file
# joins its library without touching the build files.

function(ridgeplay_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

function(ridgeplay_glob out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# ridgeplay_library(NAME DIRS dir... [DEPS target...]): a static library of every .cpp under DIRS.
function(ridgeplay_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;INCLUDES" ${ARGN})
  ridgeplay_glob(sources ${ARG_DIRS})
  if(NOT sources)
    # A layer with no classes yet still carries its include path and dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  ridgeplay_warnings(${name})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
