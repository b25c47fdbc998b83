// Where the system looks for DLLs that a program loads by name. Windows only.
#pragma once

namespace pellorin {

// Takes the current folder out of the DLL search order of the whole process, for the DLLs the
// system loads on the program's behalf later on as well: a DLL dropped in the working folder
// under a system DLL's name is then never picked up. Called first thing at start.
void RemoveCurrentFolderFromDllSearch();

}  // namespace pellorin
