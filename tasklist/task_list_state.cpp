#include "tasklist/task_list_state.h"

namespace pellorin {

STaskListOutcome TaskListFailure(ETaskListReason reason, std::uint32_t systemError) {
  switch (reason) {
    case ETaskListReason::None: return {ETaskListState::Read, reason, systemError};
    case ETaskListReason::NoClientKey:
    case ETaskListReason::NoDataFolderValue:
    case ETaskListReason::NoDataFolder:
    case ETaskListReason::NoFile: return {ETaskListState::Absent, reason, systemError};
    default: return {ETaskListState::Unreadable, reason, systemError};
  }
}

bool MayChangeSoon(ETaskListReason reason) {
  return reason == ETaskListReason::FileRefused || reason == ETaskListReason::ReadFailed;
}

const char* TaskListStateName(ETaskListState state) {
  switch (state) {
    case ETaskListState::Absent: return "absent";
    case ETaskListState::Read: return "read";
    case ETaskListState::Damaged: return "damaged";
    case ETaskListState::Unreadable: return "unreadable";
  }
  return "?";
}

const char* TaskListReasonName(ETaskListReason reason) {
  switch (reason) {
    case ETaskListReason::None: return "none";
    case ETaskListReason::NoClientKey: return "noClientKey";
    case ETaskListReason::NoDataFolderValue: return "noDataFolderValue";
    case ETaskListReason::NoDataFolder: return "noDataFolder";
    case ETaskListReason::NoFile: return "noFile";
    case ETaskListReason::DataFolderEmpty: return "dataFolderEmpty";
    case ETaskListReason::DataFolderOtherType: return "dataFolderOtherType";
    case ETaskListReason::DataFolderMalformed: return "dataFolderMalformed";
    case ETaskListReason::DataFolderTooLong: return "dataFolderTooLong";
    case ETaskListReason::DataFolderUnknownVariable: return "dataFolderUnknownVariable";
    case ETaskListReason::DataFolderQueryFailed: return "dataFolderQueryFailed";
    case ETaskListReason::DataFolderUnreachable: return "dataFolderUnreachable";
    case ETaskListReason::PathTooLong: return "pathTooLong";
    case ETaskListReason::FileRefused: return "fileRefused";
    case ETaskListReason::ReadFailed: return "readFailed";
  }
  return "?";
}

}  // namespace pellorin
