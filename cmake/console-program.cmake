# Adds the console's program `zuvik_console` (home/main.cpp with the console's platform
# file) beside the desktop program, so that one build compiles and links both variants
# against the same zuvik_core. Given as CMAKE_PROJECT_INCLUDE by tools/cross-arm.sh; it
# runs right after project(), before the targets exist, so the target is added once the
# top-level CMakeLists.txt has been read.
function(zuvik_add_console_program)
  if(TARGET zuvik_console)
    return()
  endif()
  add_executable(zuvik_console
    ${CMAKE_SOURCE_DIR}/home/main.cpp
    ${CMAKE_SOURCE_DIR}/shell/platform_console.cpp)
  target_link_libraries(zuvik_console PRIVATE zuvik_core)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zuvik_add_console_program)
