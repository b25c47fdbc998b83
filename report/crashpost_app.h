// The report program's application object: builds the report dialog, runs it once, ends.
#pragma once

#include "platform/app/gui_app_base.h"

namespace pellorin {

class CCrashpostApp : public CGuiAppBase {
 public:
  // Always FALSE: the program ends once the dialog has closed.
  BOOL InitInstance() override;
  bool OnCommand(UINT id) override;
};

}  // namespace pellorin
