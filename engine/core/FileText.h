// ReadFileText: a whole file's bytes as a string, or "cannot open PATH" / "cannot read PATH".
#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

Result<std::string> ReadFileText(const std::string& path);

}  // namespace engine
