// Where a stand-in module can be made to fail, for the tests of Crashpost's guard: at the start
// of each call of the module contract. The stand-ins that are built here never fail
// (no_fault.cpp); the test tree links the same code with an implementation that fails the way
// its environment asks.
#pragma once

// `module` is the journal's name of the module, `call` the journal's name of the call
// ("IReportMail.Send").
void FaultPoint(const char* module, const char* call);
