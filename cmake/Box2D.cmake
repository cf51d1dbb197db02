# Box2D 2.4.1 from Debian's source package (fetched by scripts/setup), built with our user settings
# so that polygons may have 16 vertices.
set(BOX2D_SOURCE_DIR "$ENV{HOME}/.cache/ridgeplay/box2d/box2d-2.4.1" CACHE PATH "Box2D 2.4.1 source tree")
if(DEFINED ENV{RIDGEPLAY_CACHE} AND NOT EXISTS "${BOX2D_SOURCE_DIR}/src")
  set(BOX2D_SOURCE_DIR "$ENV{RIDGEPLAY_CACHE}/box2d/box2d-2.4.1" CACHE PATH "Box2D 2.4.1 source tree" FORCE)
endif()
if(NOT EXISTS "${BOX2D_SOURCE_DIR}/src/dynamics/b2_world.cpp")
  message(FATAL_ERROR "Box2D source not found at ${BOX2D_SOURCE_DIR}: run scripts/setup first")
endif()

file(GLOB_RECURSE box2d_sources CONFIGURE_DEPENDS "${BOX2D_SOURCE_DIR}/src/*.cpp")
add_library(box2d STATIC ${box2d_sources})
target_include_directories(box2d SYSTEM PUBLIC "${BOX2D_SOURCE_DIR}/include" "${CMAKE_SOURCE_DIR}/platform/box2d")
target_include_directories(box2d PRIVATE "${BOX2D_SOURCE_DIR}/src")
target_compile_definitions(box2d PUBLIC B2_USER_SETTINGS)
target_compile_options(box2d PRIVATE -w)
