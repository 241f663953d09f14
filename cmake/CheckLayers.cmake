# cmake -DSOURCE_DIR=... -DLAYERS=engine,platform,... -DAPART=backend -P CheckLayers.cmake
#
# Fails when a file includes a folder above its own in LAYERS, or when a file of a folder in APART
# includes any folder but its own (its tests also tests/support). A file's folder is the first part of its
# path under src/, tests/ or bench/; tests/support/statics/<layer>.cpp belongs to <layer>, the rest of
# tests/support and tests/fixtures to the lowest layer; bench/ and fuzz/ to the top. An include's folder
# is the first part of the path it writes ("battle/level.h" is battle, from src/ or tests/ alike).
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode
string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE "," ";" apart "${APART}")
list(LENGTH layers count)
math(EXPR top "${count} - 1")

function(rank_of folder out)
  list(FIND layers "${folder}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp
     ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)

set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  string(REPLACE "/" ";" parts "${file}")
  list(GET parts 0 root)
  list(LENGTH parts depth)
  if(root STREQUAL "bench" OR root STREQUAL "fuzz")
    set(own ${top})
    set(ownName ${root})
  else()
    list(GET parts 1 ownName)
    if(ownName STREQUAL "support" AND depth GREATER 3)
      list(GET parts 2 sub)
      if(sub STREQUAL "statics")
        list(GET parts 3 leaf)
        string(REGEX REPLACE "\\.(h|cpp)$" "" ownName "${leaf}")
      endif()
    endif()
    if(ownName STREQUAL "support" OR ownName STREQUAL "fixtures")
      set(own 0)
    elseif(ownName IN_LIST apart)
      set(own -1)
    else()
      rank_of(${ownName} own)
      if(own EQUAL -1)
        list(APPEND faults "${file}: its folder '${ownName}' has no place in the layers (cmake/BrassmoorTargets.cmake)")
        continue()
      endif()
    endif()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*$" "\\1" target "${line}")
    math(EXPR checked "${checked} + 1")
    if(target STREQUAL "support" OR target STREQUAL ownName)
      continue()
    endif()
    if(ownName IN_LIST apart)
      if(target IN_LIST layers OR target IN_LIST apart)
        string(STRIP "${line}" shown)
        list(APPEND faults "${file}: ${shown} reaches from ${ownName}, which stands apart, into ${target}")
      endif()
      continue()
    endif()
    rank_of(${target} rank)
    if(rank EQUAL -1)
      continue()  # a folder of the tests' own, such as a fixture beside the test
    endif()
    if(rank GREATER own)
      string(STRIP "${line}" shown)
      list(APPEND faults "${file}: ${shown} reaches up from ${ownName} to ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "${n} include(s) break the layers (the order is in cmake/BrassmoorTargets.cmake):\n  ${listed}")
endif()
message(STATUS "Layers: ${checked} includes of the project's folders checked, none points up")
