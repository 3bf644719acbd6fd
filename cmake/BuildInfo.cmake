# Build information: writes <generated>/Settings/build.yaml (id, number, version, commit,
# branch), which the game reads as the resource "Settings/build", and the same values as
# the header <generated>/include/leapline/BuildVersion.hpp for code that prints them
# (link the target leapline_build_version).
#
# Included from the root CMakeLists (after project() and LEAPLINE_GENERATED_DIR), it
# writes the file at configure time and adds the target leapline_build_info, which
# refreshes it on every build so a new commit shows without reconfiguring. Run as a
# script (cmake -P) it does the writing itself. Without git or a .git folder the commit
# and branch are "unknown" and the number 0.

# Writes text to file only when it changes, so nothing that depends on it rebuilds for nothing.
function(leapline_write_if_changed file text)
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${file}" "${text}")
  endif()
endfunction()

function(leapline_write_build_info source_dir output header version)
  set(commit "unknown")
  set(branch "unknown")
  set(number 0)
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD
      WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE out RESULT_VARIABLE rc
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND out)
      set(commit "${out}")
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --abbrev-ref HEAD
      WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE out RESULT_VARIABLE rc
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND out)
      set(branch "${out}")
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
      WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE out RESULT_VARIABLE rc
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND out MATCHES "^[0-9]+$")
      set(number "${out}")
    endif()
  endif()

  # Version code from "major.minor.patch": 0.1.0 -> 100.
  string(REGEX MATCHALL "[0-9]+" parts "${version}")
  list(APPEND parts 0 0 0)
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  math(EXPR id "${major} * 10000 + ${minor} * 100 + ${patch}")

  set(text "# Written by the build; do not edit.\n")
  string(APPEND text "id: ${id}\n")
  string(APPEND text "number: ${number}\n")
  string(APPEND text "version: \"${version}\"\n")
  string(APPEND text "commit: \"${commit}\"\n")
  string(APPEND text "branch: \"${branch}\"\n")

  leapline_write_if_changed("${output}" "${text}")

  set(h "// Written by the build; do not edit.\n#pragma once\n\n")
  string(APPEND h "namespace leapline::build {\n")
  string(APPEND h "inline constexpr const char* version = \"${version}\";\n")
  string(APPEND h "inline constexpr int versionCode = ${id};\n")
  string(APPEND h "inline constexpr int number = ${number};\n")
  string(APPEND h "inline constexpr const char* commit = \"${commit}\";\n")
  string(APPEND h "inline constexpr const char* branch = \"${branch}\";\n")
  string(APPEND h "}  // namespace leapline::build\n")
  leapline_write_if_changed("${header}" "${h}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  leapline_write_build_info("${SOURCE_DIR}" "${OUTPUT}" "${HEADER}" "${VERSION}")
  return()
endif()

if(NOT DEFINED LEAPLINE_GENERATED_DIR)
  set(LEAPLINE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
endif()
set(LEAPLINE_BUILD_INFO_FILE "${LEAPLINE_GENERATED_DIR}/Settings/build.yaml")
set(LEAPLINE_BUILD_VERSION_HEADER "${LEAPLINE_GENERATED_DIR}/include/leapline/BuildVersion.hpp")
leapline_write_build_info("${PROJECT_SOURCE_DIR}" "${LEAPLINE_BUILD_INFO_FILE}"
  "${LEAPLINE_BUILD_VERSION_HEADER}" "${PROJECT_VERSION}")
add_custom_target(leapline_build_info ALL
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DOUTPUT=${LEAPLINE_BUILD_INFO_FILE}"
          "-DHEADER=${LEAPLINE_BUILD_VERSION_HEADER}" "-DVERSION=${PROJECT_VERSION}" -P "${CMAKE_CURRENT_LIST_FILE}"
  BYPRODUCTS "${LEAPLINE_BUILD_INFO_FILE}" "${LEAPLINE_BUILD_VERSION_HEADER}"
  COMMENT "Build information"
  VERBATIM)
# #include "leapline/BuildVersion.hpp": leapline::build::version, commit, branch, number.
add_library(leapline_build_version INTERFACE)
target_include_directories(leapline_build_version INTERFACE "${LEAPLINE_GENERATED_DIR}/include")
add_dependencies(leapline_build_version leapline_build_info)
