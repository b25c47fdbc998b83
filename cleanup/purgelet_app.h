// Purgelet's application object: the whole pass runs inside InitInstance, which then returns
// false so that no message loop runs and the process ends with exit code 0.
#pragma once

#include "cleanup/cleanup_env.h"
#include "platform/app_base.h"

// One pass: when the temporary folder's drive is short of space, and the last cleanup is at
// least CleanTime days ago, clean the folder and record the time.
void RunPurgeletPass(const SCleanupEnv& env);

class CPurgeletApp final : public CAppBase {
 public:
  bool InitInstance() override;
};
