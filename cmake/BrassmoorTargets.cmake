# Helpers that keep the build free of per-file lists: a folder's sources are globbed, so adding a file
# to src/<folder>, tests/<folder> or bench/ needs no CMake edit.

set(BRASSMOOR_SRC ${CMAKE_SOURCE_DIR}/src)

# The layers, lowest first. A folder includes its own headers and those of the folders before it, never
# one after it; CONVENTIONS.md draws the picture and says why. The build checks every include against
# this order (cmake/CheckLayers.cmake), tests and benchmarks included: a test of a folder sees that
# folder and the ones before it, plus tests/support. main, bench and fuzz sit on top and see everything.
set(BRASSMOOR_LAYERS
    engine platform render
    shell profile economy analytics progression online store units battle app
    main)
# Folders beside the layers rather than in them: each includes only itself (its tests also tests/support),
# never one of the game's folders, so it builds and runs without the game. The backend is a service of
# its own that shares only the formats of what it is sent.
set(BRASSMOOR_APART backend)
# The game's own layers, each a library linked to the one below it.
set(BRASSMOOR_GAME_LAYERS shell profile economy analytics progression online store units battle app)
# Precompiled once per target instead of parsed in every file: the heavy third-party headers (most of all
# nlohmann-json, which the big-number header brings into nearly every file) and the standard ones used
# everywhere. Tests share one set, since their flags are the same.
set(BRASSMOOR_COMMON_PCH <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <vector> <fmt/format.h> <nlohmann/json.hpp>)
set(BRASSMOOR_ENGINE_PCH ${BRASSMOOR_COMMON_PCH} <box2d/box2d.h> <spdlog/spdlog.h>)
set(BRASSMOOR_TEST_PCH ${BRASSMOOR_COMMON_PCH} <gmock/gmock.h> <gtest/gtest.h>)

function(brassmoor_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${BRASSMOOR_SRC}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${BRASSMOOR_SRC})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE brassmoor_warnings)
    add_dependencies(${name} brassmoor_layers)
    if(name STREQUAL "brassmoor_engine")
      target_precompile_headers(${name} PRIVATE ${BRASSMOOR_ENGINE_PCH})
    else()
      target_precompile_headers(${name} PRIVATE ${BRASSMOOR_COMMON_PCH})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${BRASSMOOR_SRC})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# brassmoor_shell on brassmoor_platform, each later game layer on the one before it; brassmoor_game is
# the whole game (the top layer with everything under it).
function(brassmoor_game_libraries)
  set(below brassmoor_platform)
  foreach(layer IN LISTS BRASSMOOR_GAME_LAYERS)
    brassmoor_library(brassmoor_${layer} FOLDERS ${layer} LINKS ${below})
    set(below brassmoor_${layer})
  endforeach()
  add_library(brassmoor_game INTERFACE)
  target_link_libraries(brassmoor_game INTERFACE ${below})
endfunction()

# The library a test or tool of `folder` links: the folder's own, which brings the ones below it.
function(brassmoor_library_of folder out)
  if(folder IN_LIST BRASSMOOR_APART)
    set(${out} brassmoor_${folder} PARENT_SCOPE)
  elseif(folder IN_LIST BRASSMOOR_GAME_LAYERS OR folder STREQUAL "engine" OR folder STREQUAL "platform" OR
     folder STREQUAL "render")
    set(${out} brassmoor_${folder} PARENT_SCOPE)
  else()
    set(${out} brassmoor_game PARENT_SCOPE)
  endif()
endfunction()

# One GoogleTest binary per tests/<folder>, every test labelled with that folder's name so that
# `ctest -L battle` runs one subsystem. A binary holds the statics resets of its folder and those below.
function(brassmoor_tests)
  include(GoogleTest)
  set(first_test "")
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  foreach(dir IN LISTS folders)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(folder ${dir} NAME)
    if(folder STREQUAL "fixtures" OR folder STREQUAL "support")
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    set(statics "")
    set(apart FALSE)
    if(folder IN_LIST BRASSMOOR_APART)
      set(apart TRUE)
    endif()
    # A folder apart holds none of the game's statics.
    if(NOT apart)
      foreach(layer IN LISTS BRASSMOOR_LAYERS)
        if(EXISTS ${CMAKE_SOURCE_DIR}/tests/support/statics/${layer}.cpp)
          list(APPEND statics ${CMAKE_SOURCE_DIR}/tests/support/statics/${layer}.cpp)
        endif()
        if(layer STREQUAL folder)
          break()
        endif()
      endforeach()
    endif()
    brassmoor_library_of(${folder} library)
    # The app's screenshot tests read their PNGs with the render tests' reader.
    if(folder STREQUAL "app")
      list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/render/png_reader.cpp)
    endif()
    add_executable(test_${folder} ${sources} ${support} ${statics})
    target_include_directories(test_${folder} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # Every test of the game may draw what it builds, so the render layer comes along; a folder apart
    # links its own library only.
    if(apart)
      target_link_libraries(test_${folder} PRIVATE ${library} GTest::gmock GTest::gtest_main brassmoor_warnings)
    else()
      target_link_libraries(test_${folder} PRIVATE ${library} brassmoor_render GTest::gmock GTest::gtest_main
                            brassmoor_warnings)
    endif()
    target_compile_definitions(test_${folder} PRIVATE
      BRASSMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BRASSMOOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # A folder apart is compiled with its own libraries' flags, so it cannot share the game tests' header.
    if(apart)
      target_precompile_headers(test_${folder} PRIVATE ${BRASSMOOR_TEST_PCH})
    elseif(first_test)
      target_precompile_headers(test_${folder} REUSE_FROM ${first_test})
    else()
      target_precompile_headers(test_${folder} PRIVATE ${BRASSMOOR_TEST_PCH})
      set(first_test test_${folder})
    endif()
    gtest_discover_tests(test_${folder} PROPERTIES LABELS ${folder} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

function(brassmoor_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    # The backend's benchmark stands apart like the backend: its library, and the tests' throwaway
    # PostgreSQL server to time against.
    if(name MATCHES "^backend_")
      target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/backend/throwaway_postgres.cpp)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/backend)
      target_link_libraries(${name} PRIVATE brassmoor_backend benchmark::benchmark brassmoor_warnings)
      target_compile_definitions(${name} PRIVATE BRASSMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    else()
      target_link_libraries(${name} PRIVATE brassmoor_game benchmark::benchmark brassmoor_warnings)
    endif()
  endforeach()
endfunction()

# Runs the include check whenever a source, test or benchmark changes; every library waits for it, so
# an include that points up stops the build before anything compiles.
function(brassmoor_layer_check)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.cpp
       ${CMAKE_SOURCE_DIR}/fuzz/*.h ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  string(REPLACE ";" "," layers "${BRASSMOOR_LAYERS}")
  string(REPLACE ";" "," apart "${BRASSMOOR_APART}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYERS=${layers} -DAPART=${apart}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${CMAKE_SOURCE_DIR}/CMakeLists.txt
            ${CMAKE_SOURCE_DIR}/cmake/BrassmoorTargets.cmake
    COMMENT "Checking that every include points down the layers"
    VERBATIM)
  add_custom_target(brassmoor_layers ALL DEPENDS ${stamp})
endfunction()

# One libFuzzer program per fuzz/<name>_fuzz.cpp, with its seeds in fuzz/corpus/<name>. CTest replays the
# seeds and fuzzes each target briefly (label fuzz); what a run learns goes to the build folder, not the tree.
function(brassmoor_fuzz_targets)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(target ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${target})
    add_executable(${target} ${src})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_link_libraries(${target} PRIVATE brassmoor_game brassmoor_warnings)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${target} PRIVATE BRASSMOOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    set(learned ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${learned} ${CMAKE_BINARY_DIR}/fuzz-logs)
    # -close_fd_mask=2 keeps the readers' warnings about bad input out of the output; reports still show.
    add_test(NAME fuzz.${name}.Seeds COMMAND ${target} -runs=0 -close_fd_mask=2 ${seeds})
    # A fixed seed, so a run in CI finds the same inputs each time; `make fuzz` explores afresh.
    add_test(NAME fuzz.${name}.Run
             COMMAND ${target} -seed=1 -max_total_time=${BRASSMOOR_FUZZ_SMOKE_SECONDS} -timeout=10
                     -close_fd_mask=2
                     -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-logs/${name}- ${learned} ${seeds})
    set_tests_properties(fuzz.${name}.Seeds fuzz.${name}.Run PROPERTIES LABELS fuzz TIMEOUT 120)
  endforeach()
endfunction()
