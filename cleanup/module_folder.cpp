#include "cleanup/module_folder.h"

#include "platform/module_path.h"

namespace pellorin {

std::u16string FolderOfPath(const std::u16string& programPath) {
  const std::u16string text = programPath.substr(0, programPath.find(u'\0'));
  const std::size_t slash = text.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : text.substr(0, slash + 1);
}

std::optional<std::u16string> GetModuleFolder() {
  const std::optional<std::u16string> path = WholeProgramFilePath();
  if (!path) return std::nullopt;
  return FolderOfPath(*path);
}

std::u16string SettingsPathIn(const std::u16string& moduleFolder) {
  return moduleFolder + u"config\\preferences.ini";
}

std::unique_ptr<ISettingsFile> OpenSettingsOfProgram(const std::optional<std::u16string>& moduleFolder) {
  return moduleFolder ? OpenSettingsFile(SettingsPathIn(*moduleFolder)) : NoSettingsFile();
}

}  // namespace pellorin
