# 32-bit Windows (x86). time_t is 32 bits here: code that needs dates past 2038 uses the C
# runtime's explicit 64-bit time functions (platform/time64.h).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PELLORIN_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
