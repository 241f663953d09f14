# The sanitizer build (clang): the whole suite under AddressSanitizer and UBSan, any report fatal, plus the
# libFuzzer targets in fuzz/. Everything carries the fuzzer's coverage instrumentation, so one build folder
# serves both and CI builds the project only twice.
option(BRASSMOOR_SANITIZE "Build with AddressSanitizer, UBSan and the fuzz targets (clang only)" OFF)
if(NOT BRASSMOOR_SANITIZE)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "BRASSMOOR_SANITIZE needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++-16")
endif()

# -O1 without debug information keeps the build and the runs quick; the sanitizers' stack traces still
# name functions and files. Assertions stay on: they are part of what this build checks.
set(CMAKE_CXX_FLAGS_SANITIZE "-O1" CACHE STRING "Flags of the sanitizer build" FORCE)
set(BRASSMOOR_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${BRASSMOOR_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
add_link_options(${BRASSMOOR_SANITIZER_FLAGS})
set(BRASSMOOR_FUZZ ON)
# How long `ctest` fuzzes each target for; `make fuzz` runs longer.
set(BRASSMOOR_FUZZ_SMOKE_SECONDS 5 CACHE STRING "Seconds each fuzz target runs under ctest")
