# The browser build, configured with `emcmake cmake`: the program as WebAssembly plus the page
# (web/) in the build folder, ready to be served as a static folder.

# Tests and benchmarks run on the desktop; the browser is tested by tests/web/.
set(ZUVIK_TESTS OFF)
set(ZUVIK_BENCH OFF)
set(ZUVIK_FUZZ OFF)

# SDL's headers ship with emscripten; the SDL the program links is the stand-in of web/sdl,
# which keeps surfaces in the formats the program asks for, as SDL does on the desktop.
add_library(zuvik_sdl_standin STATIC ${PROJECT_SOURCE_DIR}/web/sdl/pixels.cpp ${PROJECT_SOURCE_DIR}/web/sdl/standin.cpp)
target_include_directories(zuvik_sdl_standin PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zuvik_sdl_standin PRIVATE zuvik_flags)
add_library(PkgConfig::SDL INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL PROPERTIES INTERFACE_LINK_LIBRARIES zuvik_sdl_standin)

function(zuvik_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    # Screen loops block; they yield to the browser in SDL_Delay.
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    -sSTB_IMAGE=1
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=33554432
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','stringToUTF8','addRunDependency','removeRunDependency']"
    # The page asks the program for its language (platform_web.cpp).
    "-sEXPORTED_FUNCTIONS=['_main','_zuviklanguage']"
    -lidbfs.js
    # The images and fonts, packed into zuvik.data beside the program.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/ZUVIK.png@/ZUVIK.png")
  # The page's files and the service worker, whose version hashes everything it caches: made
  # on every build, after the program.
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWEB_DIR=${PROJECT_BINARY_DIR}/web
            -P ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
    COMMENT "Web page and service worker")
  add_dependencies(${target}_page ${target})
  # The page loads zuvik.js, zuvik.wasm and zuvik.data from its own folder.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web)
endfunction()
