# nlohmann-json, header-only, from Debian's nlohmann-json3-dev (tools/setup.sh installs it). Its
# headers sit in /usr/include/nlohmann, beside every other header of the host: the mingw-w64
# builds must never search /usr/include, or a Linux header could stand in for a Windows one. So
# every build takes the library from a folder of its own in the build tree that holds nothing
# but a link to it.
set(PELLORIN_JSON_HEADERS /usr/include/nlohmann CACHE PATH "The folder of nlohmann/json.hpp (nlohmann-json3-dev)")
if(NOT EXISTS ${PELLORIN_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "nlohmann-json not found at ${PELLORIN_JSON_HEADERS}: apt-get install nlohmann-json3-dev")
endif()
set(PELLORIN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${PELLORIN_JSON_INCLUDE})
file(CREATE_LINK ${PELLORIN_JSON_HEADERS} ${PELLORIN_JSON_INCLUDE}/nlohmann SYMBOLIC)

add_library(pellorin_json INTERFACE)
target_include_directories(pellorin_json SYSTEM INTERFACE ${PELLORIN_JSON_INCLUDE})
# No stream operators: the system prints values through dump() only.
target_compile_definitions(pellorin_json INTERFACE JSON_NO_IO)

if(WIN32)
  # The folder above, and the compiler's own search, must not reach a header of the host.
  include(CheckIncludeFileCXX)
  set(CMAKE_REQUIRED_INCLUDES ${PELLORIN_JSON_INCLUDE})
  set(CMAKE_REQUIRED_QUIET ON)
  check_include_file_cxx(linux/limits.h PELLORIN_CROSS_BUILD_SEES_HOST_HEADERS)
  unset(CMAKE_REQUIRED_INCLUDES)
  if(PELLORIN_CROSS_BUILD_SEES_HOST_HEADERS)
    message(FATAL_ERROR "The Windows build can include the host's <linux/limits.h>: it must not search /usr/include")
  endif()
endif()
