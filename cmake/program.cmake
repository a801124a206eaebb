# zuvik_program(TARGET PLATFORM) makes the program for one device: home/main.cpp on zuvik_core
# and the platform layer zuvik_platform_PLATFORM (desktop, console or web; shell/CMakeLists.txt
# defines them). The web program also gets its page (cmake/web.cmake).
function(zuvik_program target platform)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/home/main.cpp)
  target_link_libraries(${target} PRIVATE zuvik_core zuvik_platform_${platform} zuvik_flags)
  # The desktop layer's main stands apart (shell/platform.h); the others are in their layers.
  if(platform STREQUAL "desktop")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/shell/main_desktop.cpp)
  endif()
  if(platform STREQUAL "web")
    zuvik_web_page(${target})
  endif()
endfunction()
