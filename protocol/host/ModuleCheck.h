// A look at a plug-in file before dlopen maps it: the dynamic loader trusts the file's headers
// and would die of SIGBUS on the first page that lies past the end of a truncated copy.
#pragma once

#include <string>

namespace kyt {

// Throws KytError with one line unless path is an ELF shared object for the machine kyt runs
// on whose program headers and segments all lie inside the file.
void checkModuleFile(const std::string& path);

} // namespace kyt
