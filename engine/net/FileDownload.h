// FileDownload: a streamed GET into a file. The reply body passes through a DownloadStream (a
// bounded pool of blocks); each frame at most one block is handed to the file worker, which
// appends it to a temporary file beside the target and returns the block to the pool. Only a
// complete reply with a 2xx status is renamed onto the target, so a failed, cut or non-2xx
// download leaves the target as it was (missing, or the earlier good file), and two downloads to
// one target each leave a whole file. `done` runs on the frame loop once the file is in place or
// the temporary file is gone.
#pragma once
#include <functional>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

struct FileDownloadResult {
  HttpResponse Response;  // Body stays empty: it went to the file
  bool Saved = false;     // the target now holds the whole body
  std::string FileError;  // why a received body was not saved ("" when it was, or no body came)
};

class FileDownload {
 public:
  using Callback = std::function<void(FileDownloadResult& result)>;
  // Starts the download; `request.Stream` is set here. Returns the client's request id.
  static HttpClient::RequestId Start(HttpClient& client, HttpRequest request, std::string savePath,
                                     Callback done);
};

}  // namespace engine
