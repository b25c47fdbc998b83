#include "outside/fault_point.h"

void FaultPoint(const char*, const char*) {}
