# Fails on an #include outside the planned arrows, naming the file and line of each.
#   cmake -DROOT=<checkout> -DARROWS=<build>/layering/arrows.txt -P LayeringCheck.cmake
#
# Reads the C++ files of ROOT's src/, app/, tests/ and bench/:
#   src/<folder>   may include its own folder and the folders ARROWS gives it (written at
#                  configure time from the deps of src/CMakeLists.txt's dorvel_folder calls);
#                  a quoted include must be rooted at a library folder
#   app/ tests/ bench/  may include any folder of src/
#   everywhere     a third-party header only where the table below allows it
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT OR NOT DEFINED ARROWS)
  message(FATAL_ERROR "usage: cmake -DROOT=<checkout> -DARROWS=<arrows file> -P LayeringCheck.cmake")
endif()
if(NOT EXISTS "${ARROWS}")
  message(FATAL_ERROR "no arrows file at ${ARROWS}: configure the build first")
endif()
file(REAL_PATH "${ROOT}" ROOT)
if(NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "${ROOT} has no src/ folder to check")
endif()

# --- Third-party headers: what the include path matches, and the files it may appear in ----
set(third_party curl stb png_jpeg bullet httplib nlohmann desktop)
set(curl_header "^curl/")
set(curl_files "^src/backends/")
set(curl_where "only in src/backends/")
# stb also makes test and benchmark images (stb_image_write).
set(stb_header "^stb/|^stb_[a-z_]+\\.h$")
set(stb_files "^src/backends/|^tests/|^bench/")
set(stb_where "only in src/backends/ (and in tests/ and bench/)")
# libpng and libjpeg also make the decoder tests' hostile images.
# libpng also reads the desktop suite's pictures.
set(png_jpeg_header "^png\\.h$|^pngconf\\.h$|^libpng[0-9]*/|^jpeglib\\.h$|^jerror\\.h$")
set(png_jpeg_files "^src/backends/|^tests/backends/|^tests/desktop/")
set(png_jpeg_where "only in src/backends/ (and in tests/backends/ and the desktop suite's checker, tests/desktop/)")
set(bullet_header "^bt[A-Za-z]*Common\\.h$|^bullet/|^BulletCollision/|^BulletDynamics/|^BulletSoftBody/|^LinearMath/")
# The physics benchmark measures Bullet alone beside the engine's layer over it.
set(bullet_files "^src/backends/|^bench/")
set(bullet_where "only in src/backends/ (and in bench/)")
set(httplib_header "^httplib\\.h$")
set(httplib_files "^src/backends/|^app/|^tests/|^bench/")
set(httplib_where "only in src/backends/, app/, tests/ and bench/")
set(nlohmann_header "^nlohmann/")
set(nlohmann_files "^src/platform/.*\\.cpp$|^src/backends/.*\\.cpp$|^app/|^tests/|^bench/")
set(nlohmann_where "only in .cpp files of src/platform/ and src/backends/ (and in app/, tests/ and bench/)")
# The desktop host's toolkit, web view and GL loader: a window has a lifetime, so only backends.
set(desktop_header "^gtk/|^gdk/|^gsk/|^glib|^gio/|^gobject/|^pango/|^cairo|^webkit/|^jsc/|^epoxy/|^GL/|^EGL/")
set(desktop_files "^src/backends/")
set(desktop_where "only in src/backends/")

# --- The arrows ----------------------------------------------------------------------------
set(folders "")
file(STRINGS "${ARROWS}" arrow_lines REGEX "^[^#]")
foreach(arrow IN LISTS arrow_lines)
  if(NOT arrow MATCHES "^([^:]+):(.*)$")
    message(FATAL_ERROR "${ARROWS}: not an arrow line: ${arrow}")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" targets)
  separate_arguments(targets UNIX_COMMAND "${targets}")
  list(APPEND folders "${folder}")
  set("reach_${folder}" ${folder} ${targets})
  if(targets)
    list(JOIN targets " " "text_${folder}")
  else()
    set("text_${folder}" "only its own folder")
  endif()
endforeach()

# Sets `out` to the library folder that `path` lies in (the longest match), or to "".
function(folder_of path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER bestLength)
      set(best "${folder}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# --- The files -----------------------------------------------------------------------------
set(files "")
foreach(top src app tests bench)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*")
  list(FILTER found INCLUDE REGEX "\\.(h|hh|hpp|hxx|inl|ipp|c|cc|cpp|cxx)$")
  list(FILTER found EXCLUDE REGEX "(^|/)node_modules/")
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(problems "")
foreach(file IN LISTS files)
  set(owner "")
  if(file MATCHES "^src/(.*)$")
    folder_of("${CMAKE_MATCH_1}" owner)
    if(owner STREQUAL "")
      list(APPEND problems "${file}: is in no library folder of src/ (declare its folder with dorvel_folder in src/CMakeLists.txt)")
      continue()
    endif()
  endif()

  # One list element a line: first take out what would split or join elements.
  file(READ "${ROOT}/${file}" content)
  string(REPLACE "\\" "/" content "${content}")
  string(REPLACE ";" "," content "${content}")
  string(REPLACE "[" "(" content "${content}")
  string(REPLACE "]" ")" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(quote STREQUAL "<")
      set(shown "<${path}>")
    else()
      set(shown "\"${path}\"")
    endif()

    foreach(library IN LISTS third_party)
      if(path MATCHES "${${library}_header}" AND NOT file MATCHES "${${library}_files}")
        list(APPEND problems "${file}:${number}: ${shown} may appear ${${library}_where}")
      endif()
    endforeach()

    if(owner STREQUAL "")
      continue() # app/, tests/ and bench/ may include any layer
    endif()
    folder_of("${path}" target)
    if(target STREQUAL "")
      if(quote STREQUAL "\"")
        list(APPEND problems "${file}:${number}: ${shown} is not rooted at a library folder of src/")
      endif()
    elseif(NOT target IN_LIST reach_${owner})
      list(APPEND problems "${file}:${number}: ${owner} may not include ${shown} (${owner} may include: ${text_${owner}})")
    endif()
  endforeach()
endforeach()

list(LENGTH files fileCount)
list(LENGTH problems problemCount)
if(problemCount EQUAL 0)
  message(STATUS "layering check: ${fileCount} files, every include within the arrows of ${ARROWS}")
  return()
endif()
foreach(problem IN LISTS problems)
  message(NOTICE "${problem}")
endforeach()
message(FATAL_ERROR "layering check: includes outside the arrows of ${ARROWS}: ${problemCount}")
