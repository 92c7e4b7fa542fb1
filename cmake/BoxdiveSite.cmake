# Assembles the folder the browser is served from, holding only what the page loads: the page's
# own files (web/), the game (boxdive.js, .wasm, .data), the icons and the font's licence, and
# the offline worker, into which the build's id (a hash of every other file) and the list of
# the files are written. Run by the browser build as a script:
#   cmake -DSITE=DIR -DPAGE=web/ -DGAME=DIR -DICONS=DIR -DLICENCE=FILE -P BoxdiveSite.cmake
foreach(input SITE PAGE GAME ICONS LICENCE)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "BoxdiveSite.cmake: -D${input}=... is missing")
  endif()
endforeach()

get_filename_component(site_name ${SITE} NAME)
if(NOT site_name STREQUAL "site")
  message(FATAL_ERROR "BoxdiveSite.cmake: ${SITE} is not a folder named site/ (it is emptied first)")
endif()
set(worker boxdive-worker.js)
# Afresh each time: a file gone from the build is gone from the site.
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/icons)
file(GLOB page_files LIST_DIRECTORIES false ${PAGE}/*)
list(FILTER page_files EXCLUDE REGEX "/${worker}$")
# Nor an editor's hidden or backup files.
list(FILTER page_files EXCLUDE REGEX "/\\.[^/]*$|~$")
file(GLOB icon_files LIST_DIRECTORIES false ${ICONS}/*.png)
if(NOT icon_files)
  message(FATAL_ERROR "BoxdiveSite.cmake: no icons in ${ICONS}")
endif()
file(COPY ${page_files} ${GAME}/boxdive.js ${GAME}/boxdive.wasm ${GAME}/boxdive.data ${LICENCE} DESTINATION ${SITE})
file(COPY ${icon_files} DESTINATION ${SITE}/icons)

# The id: a hash of every file's name and bytes, the worker's own text among them.
file(GLOB_RECURSE site_files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(SORT site_files)
file(SHA256 ${PAGE}/${worker} digests)
set(listed "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests " ${name} ${digest}")
  list(APPEND listed "\"${name}\"")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 build_id)
list(JOIN listed ", " listed)

file(READ ${PAGE}/${worker} text)
string(REPLACE "@BOXDIVE_BUILD_ID@" "${build_id}" text "${text}")
string(REPLACE "\"@BOXDIVE_FILES@\"" "${listed}" text "${text}")
file(WRITE ${SITE}/${worker} "${text}")
message(STATUS "site: ${SITE}, build ${build_id}")
