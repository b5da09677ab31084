// web-message PATH KEY=VALUE... [origin URL] [subframe]: the newest live web view receives a
// bridge message, as if its page had sent it: from the page's own origin and the main frame
// unless told otherwise. One frame runs after it.
#pragma once
#include <string>

#include "engine/core/Result.h"
#include "engine/testing/Driver.h"

namespace engine {

Result<void> ScriptWebMessage(Driver& driver, const std::string& rest);

}  // namespace engine
