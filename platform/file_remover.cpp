#include "platform/file_remover.h"

namespace pellorin {

namespace {
// <winerror.h>, spelled out so that both builds sort them alike.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorSharingViolation = 32;
constexpr std::uint32_t kErrorLockViolation = 33;
constexpr std::uint32_t kErrorUserMappedFile = 1224;
}  // namespace

ERemoveFailure RemoveFailureOfWindowsError(std::uint32_t error) {
  switch (error) {
    case 0: return ERemoveFailure::None;
    case kErrorSharingViolation:
    case kErrorLockViolation:
    case kErrorUserMappedFile: return ERemoveFailure::InUse;
    case kErrorAccessDenied: return ERemoveFailure::Denied;
    case kErrorFileNotFound:
    case kErrorPathNotFound: return ERemoveFailure::NotFound;
    default: return ERemoveFailure::Other;
  }
}

}  // namespace pellorin
