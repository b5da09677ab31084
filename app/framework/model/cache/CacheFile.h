// CacheFile: the file cache entry of an address, as the media loaders use it. The name is the
// address's last "/"-segment (OtherTool.IsFileExists); only a plain file name becomes a cache file:
// an empty name, ".", "..", a name longer than MaxNameBytes or one holding a separator or a control
// character gives no save path, so the media is loaded but never cached.
#pragma once
#include <functional>
#include <string>

#include "app/framework/config/GameStatic.h"

class CacheFile {
 public:
  static constexpr size_t MaxNameBytes = 200;

  struct Entry {
    bool Exists = false;
    std::string SavePath;  // "" when the address names no cacheable file
  };

  static Entry Find(const std::string& url, DownloadFileType fileType);
  static bool IsCacheableName(const std::string& name);
  // Deletes a cache file off the frame loop (a cached file that turned out unusable).
  static void Delete(const std::string& path);
  // Reads a whole cache file off the frame loop; `done` runs on the frame loop with the bytes,
  // or with ok false when the file could not be read.
  static void Read(const std::string& path, std::function<void(bool ok, std::string bytes)> done);
};
