// Purgelet's application object: the whole pass runs inside InitInstance, which then returns
// false so that no message loop runs and the process ends with exit code 0.
#pragma once

#include "platform/app/app_base.h"

namespace pellorin {

class CPurgeletApp final : public CAppBase {
 public:
  bool InitInstance() override;
};

// One pass over this machine's seams, as the program makes it: the settings beside the
// program, the client's key and task list, the real folder. Without `keepJournal` the pass
// leaves no record (and keeps no file as the journal's), which only the timing script wants.
// Never throws.
void RunPassOnThisMachine(bool keepJournal = true);

}  // namespace pellorin
