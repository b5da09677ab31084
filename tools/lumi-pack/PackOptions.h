// PackOptions: the command line of lumi-pack and its help text.
#pragma once
#include <string>
#include <vector>

namespace lumipack {

struct PackOptions {
  std::string ContentDir;  // holds packages/<Package>/...
  std::string OutDir;      // the tree: OUT/Pakvelt/<platform>/<version digits>/<Package>/
  std::string MediaDir;    // "" or generated files: MEDIA/<Package>/<name> joins the package...
  std::string Platform = "Android";
  std::string AppVersion;             // default: the version this tool was built with
  std::string Version;                // package version for every package packed ("" = per package)
  std::vector<std::string> Packages;  // empty: every package
  bool Prune = false;
  bool Quiet = false;
  bool Help = false;
};

// Fills `options`; false with a message for an unknown or incomplete switch.
bool ParsePackOptions(int argc, char** argv, PackOptions& options, std::string& error);
std::string PackHelp();
// "1.2.3" -> "123": the app version as the server folder names it.
std::string VersionDigits(const std::string& appVersion);

}  // namespace lumipack
