// Tools: runs the external programs of the media generator (rsvg-convert, espeak-ng, ffmpeg) with
// argument vectors, never through a shell, so that recipe text never becomes a command. The
// program's error output is kept for the message of a failure.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace lumimedia {

// Runs argv[0] (found on PATH) and waits; fails with "<program>: <last lines of its error
// output>" when it cannot start or ends with another status than 0. `scratch` is a folder for
// the captured output.
engine::Result<void> RunTool(const std::vector<std::string>& argv, const std::string& scratch);

}  // namespace lumimedia
