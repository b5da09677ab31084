// VideoSource: which sources a VideoPlayer may open. A plain file path, an https address, or an
// http address of a loopback host (the local stand-in server); every other scheme is refused,
// and file paths are handed to FFmpeg as "file:" so that no part of a name picks a protocol.
#pragma once
#include <string>

#include "engine/core/Result.h"
#include "engine/media/VideoDecoder.h"

namespace engine {

class VideoSource {
 public:
  // What the decoder opens for `source`, or why it is refused. `source` must not be empty.
  static Result<VideoOpenOptions> Resolve(const std::string& source);
  static bool IsLoopbackHost(const std::string& host);
};

}  // namespace engine
