// Protected names from the client's task list.
#pragma once

#include <string>
#include <vector>

#include "cleanup/cleanup_env.h"

namespace pellorin {

// The task list the client's key points to.
class CTaskListNameSource final : public IProtectedNameSource {
 public:
  explicit CTaskListNameSource(IClientRegistry& registry) : registry_(registry) {}
  STaskListOutcome Collect(std::vector<std::u16string>& names) override;

 private:
  IClientRegistry& registry_;
};

// A task list file named directly, for purgelet-inspect and tests.
class CTaskListFileNameSource final : public IProtectedNameSource {
 public:
  explicit CTaskListFileNameSource(std::u16string path) : path_(std::move(path)) {}
  STaskListOutcome Collect(std::vector<std::u16string>& names) override;

 private:
  std::u16string path_;
};

}  // namespace pellorin
