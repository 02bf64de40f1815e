# The layering check on a planted tree: passes only when the check fails and reports exactly
# the planted includes, by file and line, and nothing that the arrows allow.
#   cmake -DCHECK=<LayeringCheck.cmake> -DARROWS=<arrows file> -DWORK=<scratch folder> -P PlantedTree.cmake
# The arrows are the build's own, so the messages also show what src/CMakeLists.txt declares.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECK OR NOT DEFINED ARROWS OR NOT DEFINED WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=... -DARROWS=... -DWORK=... -P PlantedTree.cmake")
endif()
set(tree "${WORK}/planted")
file(REMOVE_RECURSE "${tree}")

function(plant path text)
  file(WRITE "${tree}/${path}" "${text}")
endfunction()

# --- The tree: every folder has allowed includes beside the planted ones -----------------
plant(src/platform/scene/Clock.h [=[#pragma once
// A platform header.
#include "platform/math/Math.h"
#include "core/Root.h"
#include <nlohmann/json.hpp>
#include <vector>
]=])
plant(src/platform/services/Json.cpp [=[#include "platform/services/Json.h"
#include <nlohmann/json.hpp>
]=])
plant(src/core/AudioManager.cpp [=[#include "core/AudioManager.h"

#include "platform/scene/World.h"
// #include "ads/AdsController.h" in a comment is no include
#include <curl/curl.h>
static const char* k[] = {"[", ";", "\\", "]"}; // brackets; semicolons
#include "ads/AdsController.h"
#  include "backends/ConsoleLog.h"
#include <backends/SimulatedAdService.h>
]=])
plant(src/ads/AdsController.cpp [=[#include "ads/AdsController.h"
#include "core/InternetChecker.h"
#include "platform/scene/World.h"
#include "webgames/WebViewHost.h"
]=])
plant(src/backends/CurlThing.h [=[#pragma once
#include <curl/curl.h>
#include <nlohmann/json_fwd.hpp>
]=])
plant(src/backends/CurlThing.cpp [=[#include "backends/CurlThing.h"
#include "platform/services/Http.h"
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include "core/Root.h"
]=])
plant(src/webgames/PageAudio.cpp [=[#include "webgames/PageAudio.h"
#include "webgames/PageScripts.h"
#include "ads/AdsController.h"
#include "PageAudio.h"
#include <httplib.h>
]=])
plant(src/arcade/Arcade.cpp [=[#include "ads/AdsController.h"
]=])
plant(src/core/notes.txt [=[#include "ads/AdsController.h"
]=])
plant(app/main.cpp [=[#include "backends/ConsoleLog.h"
#include "webgames/WebViewManager.h"
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <btBulletDynamicsCommon.h>
]=])
plant(tests/core/AudioManagerTest.cpp [=[#include "backends/SimulatedAdService.h"
#include "core/AudioManager.h"
#include "support/TestWorld.h"
#include <stb/stb_image_write.h>
#include <httplib.h>
#include <png.h>
]=])
plant(tests/web/node_modules/addon/addon.h [=[#include <curl/curl.h>
]=])
plant(bench/HttpBench.cpp [=[#include "backends/CurlHttpClient.h"
#include <stb/stb_image_write.h>
#include <bullet/btBulletCollisionCommon.h>
]=])
plant(tests/platform/PhysicsTest.cpp [=[#include "platform/physics/Physics.h"
#include <bullet/btBulletCollisionCommon.h>
]=])

set(expected
  "app/main.cpp:5: <btBulletDynamicsCommon.h> may appear only in src/backends/ (and in bench/)"
  "src/ads/AdsController.cpp:4: ads may not include \"webgames/WebViewHost.h\" (ads may include: core platform)"
  "src/backends/CurlThing.cpp:6: backends may not include \"core/Root.h\" (backends may include: platform)"
  "src/backends/CurlThing.h:3: <nlohmann/json_fwd.hpp> may appear only in .cpp files of src/platform/ and src/backends/ (and in app/, tests/ and bench/)"
  "src/core/AudioManager.cpp:5: <curl/curl.h> may appear only in src/backends/"
  "src/core/AudioManager.cpp:7: core may not include \"ads/AdsController.h\" (core may include: platform)"
  "src/core/AudioManager.cpp:8: core may not include \"backends/ConsoleLog.h\" (core may include: platform)"
  "src/core/AudioManager.cpp:9: core may not include <backends/SimulatedAdService.h> (core may include: platform)"
  "src/arcade/Arcade.cpp: is in no library folder of src/ (declare its folder with dorvel_folder in src/CMakeLists.txt)"
  "src/platform/scene/Clock.h:4: platform may not include \"core/Root.h\" (platform may include: only its own folder)"
  "src/platform/scene/Clock.h:5: <nlohmann/json.hpp> may appear only in .cpp files of src/platform/ and src/backends/ (and in app/, tests/ and bench/)"
  "src/webgames/PageAudio.cpp:4: \"PageAudio.h\" is not rooted at a library folder of src/"
  "tests/platform/PhysicsTest.cpp:2: <bullet/btBulletCollisionCommon.h> may appear only in src/backends/ (and in bench/)"
  "src/webgames/PageAudio.cpp:5: <httplib.h> may appear only in src/backends/, app/, tests/ and bench/"
  "tests/core/AudioManagerTest.cpp:6: <png.h> may appear only in src/backends/ (and in tests/backends/ and the desktop suite's checker, tests/desktop/)"
)

# --- Run the check and compare ------------------------------------------------------------
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${tree}" "-DARROWS=${ARROWS}" -P "${CHECK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

string(REPLACE ";" "," reported "${output}")
string(REPLACE "\n" ";" reported "${reported}")
list(FILTER reported INCLUDE REGEX "^(src|app|tests|bench)/[^ ]*:")

set(missing ${expected})
list(REMOVE_ITEM missing ${reported})
set(unexpected ${reported})
list(REMOVE_ITEM unexpected ${expected})
set(failures "")
if(result EQUAL 0)
  string(APPEND failures "the check passed the planted tree\n")
endif()
foreach(line IN LISTS missing)
  string(APPEND failures "not reported: ${line}\n")
endforeach()
foreach(line IN LISTS unexpected)
  string(APPEND failures "reported but allowed: ${line}\n")
endforeach()
list(SORT expected)
list(SORT reported)
if(NOT failures AND NOT reported STREQUAL expected)
  string(APPEND failures "some includes were reported more than once\n")
endif()
if(failures)
  message(NOTICE "The check's output:\n${output}\n${failures}")
  message(FATAL_ERROR "the check did not report the planted tree as expected")
endif()
list(LENGTH expected count)
message(STATUS "the check failed the planted tree (exit ${result}) naming each of its ${count} wrong includes")
