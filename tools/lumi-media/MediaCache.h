// MediaCache: generated media by the hash of what makes them: the entry's settings, the kind, the
// output's format and the bytes of its input files (and of a zip's entries). A cached file is
// complete (written under a temporary name, then renamed), so an unchanged entry costs a hash of
// its inputs and a copy, and an interrupted build leaves nothing half written in the cache.
#pragma once
#include <string>

#include "Recipe.h"
#include "engine/core/Result.h"

namespace lumimedia {

struct GenerateSettings {
  std::string FontFile;  // the Chinese font of the video titles
};

class MediaCache {
 public:
  MediaCache(std::string folder, GenerateSettings settings);

  // The key of an entry: a SHA-256 in hexadecimal; fails when an input cannot be read.
  engine::Result<std::string> Key(const MediaEntry& entry) const;
  // The cached file of `entry`, made first when the cache lacks it. `generated` tells which.
  engine::Result<std::string> Produce(const MediaEntry& entry, bool* generated = nullptr) const;
  const std::string& Folder() const { return _folder; }
  const GenerateSettings& Settings() const { return _settings; }

 private:
  std::string _folder;
  GenerateSettings _settings;
};

// The output's extension with its dot (".mp4"), "" when it has none.
std::string Extension(const std::string& out);

}  // namespace lumimedia
