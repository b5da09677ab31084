// Settings: named text values from a JSON settings file (default: the user's config folder,
// $XDG_CONFIG_HOME/lumi/settings.json), each overridable by an environment variable LUMI_<KEY>
// (key upper-cased), falling back to the compiled-in default the caller gives.
#pragma once
#include <map>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class Settings {
 public:
  static Settings& Instance();
  static std::string DefaultFile();

  // Reads a settings file; a missing file is no error (defaults apply), a broken one is.
  Result<void> LoadFile(const std::string& path);
  // Environment first, then the file, then `fallback`.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  bool Has(const std::string& key) const;
  // Sets a value for this run (tests, command-line switches).
  void Set(const std::string& key, std::string value);
  void Clear();
  static std::string EnvName(const std::string& key);

 private:
  std::map<std::string, std::string> _values;
};

}  // namespace engine
