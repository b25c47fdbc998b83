// The path that makes the deletion calls reach exactly one listed file.
//
// DeleteFileW and MoveFileExW put a path through the Win32 normalisation first: it drops a
// trailing dot or space of the last name, so the old "victim." would reach its young neighbour
// "victim", and it refuses a path of 260 characters or more. The literal form \\?\ skips the
// normalisation, but then the path must already be what normalisation would have made of it:
// absolute, on a drive (D:\...) or a share (\\server\share\...), with no "." or ".." and no
// name ending in a dot or a space on the way. The same normalisation turns a name such as
// "CON" or "nul.txt" into a device, in any folder; such a file, too, needs the literal form.
// Every other file keeps the path it was listed by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellorin {

// True when `name` can be the name of a file directly in its folder: not empty, not "." or
// "..", and holding no '\' or '/'. Windows lists no other name, but a host file system under a
// compatibility layer can: such a name, joined to its folder, is a path that leads to another
// file, in a subfolder or above the folder.
bool IsSingleFileName(std::u16string_view name);
// True when the Win32 normalisation reads `name` as a device: CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9 (also with the superscript digits 1, 2 and 3), CONIN$ or CONOUT$, in any case,
// alone or before an extension, with any spaces between them and the first dot.
bool IsReservedDeviceName(std::u16string_view name);
// True when `name`, listed as `listedPath`, ends in a dot or a space, is a device name, or
// `listedPath` holds 260 characters or more.
bool NeedsLiteralPath(const std::u16string& listedPath, const std::u16string& name);
// The literal form of folder + "\" + name (\\?\D:\... or \\?\UNC\server\share\...), its
// separators single backslashes; none when the folder is not an absolute drive or share path
// written plainly (a "server" named ? or . is a device path written with other separators). A folder already in the literal form is kept as it is.
std::optional<std::u16string> LiteralPath(const std::u16string& folder, const std::u16string& name);
// What the deletion calls get for `name` listed in `folder` as `listedPath`: `listedPath` for
// every ordinary name, the literal form where it is needed, none when no path reaches exactly
// that file (it is then left alone).
std::optional<std::u16string> ExactDeletePath(const std::u16string& folder, const std::u16string& name,
                                              const std::u16string& listedPath);

}  // namespace pellorin
