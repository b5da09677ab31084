// Half-written files: every writer of the data folder writes beside its target under a temporary
// name ("NAME.tmp", "NAME.tmp-PID-N", "NAME.part-PID-N") and renames once the file is whole. A
// write that fails removes its own; what a killed process or a lost power left behind is removed
// at the next start, before anything writes again.
#pragma once
#include <string>

namespace engine {

// True for the temporary names above.
bool IsLeftoverTempName(const std::string& fileName);
// Removes every such file below `folder`; returns how many went.
int RemoveLeftoverTempFiles(const std::string& folder);

}  // namespace engine
