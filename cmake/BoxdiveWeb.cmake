# The browser build: the same engine and game compiled to WebAssembly with emscripten, drawing
# with WebGL 2. Included by CMakeLists.txt when configured through emcmake; `make web` does that.
#
# Out of it: the SDL2 window and its input, the EGL offscreen pictures and the SQLite services
# (each has a web counterpart in src/platform/app/web_* and src/platform/services/web_*). The 2D
# world is the desktop's, on Box2D built here from source (below).

# Header-only libraries come from an include folder of their own that holds only them: the
# system's /usr/include as a whole would bring the host's C library into a wasm build.
set(BOXDIVE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${BOXDIVE_WEB_INCLUDE})
foreach(header_dir nlohmann glm stb)
  if(NOT IS_DIRECTORY /usr/include/${header_dir})
    message(FATAL_ERROR "web build: /usr/include/${header_dir} is missing (run scripts/install-deps)")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${BOXDIVE_WEB_INCLUDE}/${header_dir} SYMBOLIC)
endforeach()
# And the standard headers this emscripten's library lacks or only half has.
foreach(header coroutine charconv bit)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/web-include/${header} ${BOXDIVE_WEB_INCLUDE}/${header} COPYONLY)
endforeach()

# The UI font and its licence travel in the data bundle, where the font lookup tries first.
set(BOXDIVE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(BOXDIVE_WEB_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright)
foreach(file ${BOXDIVE_WEB_FONT} ${BOXDIVE_WEB_FONT_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "web build: ${file} is missing (Debian: install fonts-dejavu-core)")
  endif()
endforeach()
set(BOXDIVE_WEB_FONTS ${CMAKE_BINARY_DIR}/bundle/fonts)
file(MAKE_DIRECTORY ${BOXDIVE_WEB_FONTS})
configure_file(${BOXDIVE_WEB_FONT} ${BOXDIVE_WEB_FONTS}/DejaVuSans.ttf COPYONLY)
configure_file(${BOXDIVE_WEB_FONT_LICENCE} ${BOXDIVE_WEB_FONTS}/DejaVuSans-copyright.txt COPYONLY)
configure_file(${BOXDIVE_WEB_FONT_LICENCE} ${CMAKE_BINARY_DIR}/DejaVuSans-copyright.txt COPYONLY)

file(GLOB_RECURSE BOXDIVE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM BOXDIVE_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)
list(FILTER BOXDIVE_SOURCES EXCLUDE REGEX
  "/src/platform/app/(app|desktop_[a-z_]+|window_input|window_state|headless_run)\\.cpp$")
list(FILTER BOXDIVE_SOURCES EXCLUDE REGEX "/src/platform/render/offscreen_context\\.cpp$")
list(FILTER BOXDIVE_SOURCES EXCLUDE REGEX "/src/platform/services/(settings_store|analytics)\\.cpp$")

# Exceptions: the level reader catches the JSON parser's, the timed routines their own. (This
# clang also crashes on the game's coroutines without them.) WebAssembly SIMD: the wide type's
# lanes (platform/core/wide.h) are the browser's four-float vectors.
set(BOXDIVE_WEB_FLAGS -fexceptions -msimd128)

# Box2D for the 2D world (the runner scene): Debian's source of the version the desktop links,
# which scripts/install-deps fetches into deps/box2d, built with the game's flags. The same
# library from the same source on both sides: one 2D behaviour on the desktop and on the page.
set(BOXDIVE_BOX2D_SOURCE ${CMAKE_SOURCE_DIR}/deps/box2d CACHE PATH "Box2D's source for the browser build")
set(BOXDIVE_BOX2D_STAMP ${BOXDIVE_BOX2D_SOURCE}/debian-version)
if(NOT EXISTS ${BOXDIVE_BOX2D_STAMP} OR NOT IS_DIRECTORY ${BOXDIVE_BOX2D_SOURCE}/src)
  message(FATAL_ERROR "web build: Box2D's source is not in ${BOXDIVE_BOX2D_SOURCE} (run scripts/install-deps)")
endif()
file(STRINGS ${BOXDIVE_BOX2D_STAMP} BOXDIVE_BOX2D_VERSION LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BOXDIVE_BOX2D_STAMP})
execute_process(COMMAND dpkg-query -W -f=\${Version} libbox2d-dev
  OUTPUT_VARIABLE BOXDIVE_DESKTOP_BOX2D_VERSION ERROR_QUIET)
if(NOT BOXDIVE_BOX2D_VERSION STREQUAL BOXDIVE_DESKTOP_BOX2D_VERSION)
  message(FATAL_ERROR "web build: Box2D's source in ${BOXDIVE_BOX2D_SOURCE} is ${BOXDIVE_BOX2D_VERSION}, the "
    "desktop links '${BOXDIVE_DESKTOP_BOX2D_VERSION}' (run scripts/install-deps)")
endif()
file(GLOB_RECURSE BOXDIVE_BOX2D_SOURCES CONFIGURE_DEPENDS ${BOXDIVE_BOX2D_SOURCE}/src/*.cpp)
add_library(boxdive_box2d STATIC ${BOXDIVE_BOX2D_SOURCES})
target_include_directories(boxdive_box2d SYSTEM PUBLIC ${BOXDIVE_BOX2D_SOURCE}/include)
target_include_directories(boxdive_box2d PRIVATE ${BOXDIVE_BOX2D_SOURCE}/src)
target_compile_options(boxdive_box2d PRIVATE ${BOXDIVE_WEB_FLAGS} -w)

add_library(boxdive_lib STATIC ${BOXDIVE_SOURCES})
target_link_libraries(boxdive_lib PUBLIC boxdive_box2d)
target_include_directories(boxdive_lib PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(boxdive_lib SYSTEM PUBLIC ${BOXDIVE_WEB_INCLUDE})
target_compile_options(boxdive_lib PUBLIC ${BOXDIVE_WEB_FLAGS})
target_compile_definitions(boxdive_lib PUBLIC
  BOXDIVE_SOURCE_DATA_DIR="/data"
  BOXDIVE_INSTALLED_DATA_DIR="/data")

# The game: boxdive.js and boxdive.wasm, with the shipped data folder (and the font) packed into
# boxdive.data, which the page downloads before the game starts, with a loading bar.
add_executable(boxdive ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(boxdive PRIVATE boxdive_lib)
set_target_properties(boxdive PROPERTIES SUFFIX ".js")
target_link_options(boxdive PRIVATE
  ${BOXDIVE_WEB_FLAGS}
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # A level's objects take about 58 MB: start with 64, grow if a bigger one needs it.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_boxdive_state,_boxdive_events,_boxdive_stats,_boxdive_frame_times,_boxdive_take_trace
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${BOXDIVE_WEB_FONTS}@/data/fonts")
# Debian's emscripten runs its JavaScript optimizer with Debian's acorn, which node finds here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set_target_properties(boxdive PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")
# The data bundle is rebuilt when a shipped file changes.
file(GLOB_RECURSE BOXDIVE_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET boxdive APPEND PROPERTY LINK_DEPENDS ${BOXDIVE_WEB_DATA})

# The icons, drawn by the game's own renderer: a native tool, since the browser build cannot run
# one of its own. BOXDIVE_ICONS_TOOL names one already built (make web and the browser test
# hand theirs over); else the tool is built here for this machine, in host/.
set(BOXDIVE_ICONS_TOOL "" CACHE FILEPATH "A native boxdive_icons to draw the page's icons with (empty: build one in host/)")
set(BOXDIVE_ICONS_DEPENDS ${BOXDIVE_ICONS_TOOL})
if(NOT BOXDIVE_ICONS_TOOL)
  include(ExternalProject)
  set(BOXDIVE_ICONS_TOOL ${CMAKE_BINARY_DIR}/host/boxdive_icons)
  ExternalProject_Add(boxdive_host_icons
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBOXDIVE_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target boxdive_icons
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${BOXDIVE_ICONS_TOOL}
    INSTALL_COMMAND "")
  set(BOXDIVE_ICONS_DEPENDS boxdive_host_icons ${BOXDIVE_ICONS_TOOL})
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/drawn
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E env MESA_SHADER_CACHE_DISABLE=true ${BOXDIVE_ICONS_TOOL} ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/icons/drawn
  DEPENDS ${BOXDIVE_ICONS_DEPENDS}
  COMMENT "Drawing the icons")

# What the browser is served, alone in site/ (make web-serve serves it): the page, the game, the
# manifest and the icons, and the offline worker named after this build.
file(GLOB BOXDIVE_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/boxdive-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR}/site -DPAGE=${CMAKE_SOURCE_DIR}/web -DGAME=${CMAKE_BINARY_DIR}
    -DICONS=${CMAKE_BINARY_DIR}/icons -DLICENCE=${CMAKE_BINARY_DIR}/DejaVuSans-copyright.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/BoxdiveSite.cmake
  DEPENDS boxdive $<TARGET_FILE:boxdive> ${BOXDIVE_PAGE_FILES} ${CMAKE_BINARY_DIR}/icons/drawn
    ${CMAKE_SOURCE_DIR}/cmake/BoxdiveSite.cmake
  COMMENT "Assembling the served site/")
add_custom_target(boxdive_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/boxdive-worker.js)

# The tests whose subject is the same bits on every platform (the wide type's lanes, the float
# functions, the 2D world) built as the game is and run in node by tests/web/run. Google Test
# comes as source.
set(BOXDIVE_WEB_GTEST /usr/src/googletest/googletest)
if(NOT IS_DIRECTORY ${BOXDIVE_WEB_GTEST}/src)
  message(FATAL_ERROR "web build: ${BOXDIVE_WEB_GTEST} is missing (Debian: install googletest)")
endif()
add_executable(boxdive_same_bits_check
  ${BOXDIVE_WEB_GTEST}/src/gtest-all.cc ${BOXDIVE_WEB_GTEST}/src/gtest_main.cc
  ${CMAKE_SOURCE_DIR}/tests/platform/core/wide_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/core/float_math_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/physics/physics_2d_bits_test.cpp)
set_source_files_properties(${BOXDIVE_WEB_GTEST}/src/gtest-all.cc ${BOXDIVE_WEB_GTEST}/src/gtest_main.cc
  PROPERTIES COMPILE_OPTIONS -w)
target_link_libraries(boxdive_same_bits_check PRIVATE boxdive_lib)
target_include_directories(boxdive_same_bits_check PRIVATE ${CMAKE_SOURCE_DIR}/src ${BOXDIVE_WEB_GTEST})
target_include_directories(boxdive_same_bits_check SYSTEM PRIVATE ${BOXDIVE_WEB_INCLUDE} ${BOXDIVE_WEB_GTEST}/include)
# The lanes must be WebAssembly SIMD's (-msimd128), not the plain ones.
target_compile_definitions(boxdive_same_bits_check PRIVATE GTEST_HAS_PTHREAD=0 BOXDIVE_WIDE_EXPECTED="wasm-simd128")
target_compile_options(boxdive_same_bits_check PRIVATE ${BOXDIVE_WEB_FLAGS})
# One file for node: this emscripten's loader cannot fetch a .wasm beside it there.
target_link_options(boxdive_same_bits_check PRIVATE ${BOXDIVE_WEB_FLAGS} -sENVIRONMENT=node -sSINGLE_FILE=1)
set_target_properties(boxdive_same_bits_check PROPERTIES SUFFIX ".js" CXX_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")
