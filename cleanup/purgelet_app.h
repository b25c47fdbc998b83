// Purgelet's application object: the whole pass runs inside InitInstance, which then returns
// false so that no message loop runs and the process ends with exit code 0.
#pragma once

#include "platform/app/app_base.h"

namespace pellorin {

class CPurgeletApp final : public CAppBase {
 public:
  bool InitInstance() override;
};

}  // namespace pellorin
