#include "platform/app/app_base.h"

namespace pellorin {

// There is no message queue outside Windows: a program that asks for its loop ends at once.
int CAppBase::Run() {
  InitInstance();
  return ExitInstance();
}

}  // namespace pellorin
