# Applied to our own targets only; third-party headers are included as SYSTEM.
#
# The same set for GCC and clang. LEAPLINE_WERROR turns every warning into an error; the
# release and clang-release presets (what run.sh test builds) set it, so a new warning
# stops the test run instead of scrolling past.
option(LEAPLINE_WERROR "Treat compiler warnings as errors" OFF)

set(LEAPLINE_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # clang's -Wconversion also turns on -Wsign-conversion, which GCC leaves off in C++;
  # keep the two compilers asking the same thing (see docs/decisions.md).
  list(APPEND LEAPLINE_WARNING_FLAGS -Wno-sign-conversion)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports "literal" + std::string&& inside libstdc++ as an overlapping memcpy
  # (a known false positive of its -Wrestrict, gone in GCC 13).
  list(APPEND LEAPLINE_WARNING_FLAGS -Wno-restrict)
endif()

function(leapline_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${LEAPLINE_WARNING_FLAGS}>
    $<$<BOOL:${LEAPLINE_WERROR}>:-Werror>)
endfunction()
