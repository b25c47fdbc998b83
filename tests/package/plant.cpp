// A program with every fault the package check is there to refuse: a 32-bit time call, an
// import from a compiler runtime DLL, a link time in its header and a manifest for another
// processor (the last two come from its CMake and resource script).
#include <pthread.h>
#include <time.h>

int main()
{
    // x64 imports this as _gmtime32; x86, where time_t is 32 bits, as plain gmtime.
    const __time32_t day = 86400;
    return (_gmtime32(&day) != nullptr && pthread_self() != 0) ? 0 : 1;
}
