#include "platform/client_registry.h"

namespace pellorin {

namespace {

// The native build has no registry: the client's key never exists.
class CAbsentRegistry final : public IClientRegistry {
 public:
  std::unique_ptr<IClientKey> OpenClientKey() override { return nullptr; }
};

}  // namespace

IClientRegistry& SystemRegistry() {
  static CAbsentRegistry registry;
  return registry;
}

}  // namespace pellorin
