/*
 * Binds lumi-pack's switches to the fields of PackOptions, checks the required ones and holds the
 * help text. The caller parses first, then looks at Help, and only then turns AppVersion into a
 * folder name with VersionDigits.
 */
#include "PackOptions.h"

#include "engine/core/CommandLine.h"

namespace lumipack {

bool ParsePackOptions(int argc, char** argv, PackOptions& o, std::string& error) {
  // Set before parsing, so that --app-version can replace it.
  o.AppVersion = LUMI_VERSION;
  engine::CommandLine line;
  line.Value("--content", o.ContentDir)
      .Value("--out", o.OutDir)
      .Value("--media", o.MediaDir)
      .Value("--platform", o.Platform)
      .Value("--app-version", o.AppVersion)
      .Value("--version", o.Version)
      .List("--package", o.Packages)
      .Flag("--prune", o.Prune)
      .Flag("--quiet", o.Quiet)
      .Flag("--help", o.Help)
      .Flag("-h", o.Help);
  if (!line.Parse(argc, argv, error)) return false;
  // Help wins over the check below, so --help alone succeeds with both folders still empty.
  if (o.Help) return true;
  if (o.ContentDir.empty() || o.OutDir.empty()) {
    error = "--content and --out are required";
    return false;
  }
  return true;
}

// Drops dots and keeps every other character: "1.10.0" gives "1100", "1.0-b" gives "10-b" and ""
// stays empty. The caller therefore checks the result before using it in a path.
std::string VersionDigits(const std::string& appVersion) {
  std::string out;
  for (char c : appVersion)
    if (c != '.') out += c;
  return out;
}

// Written by hand, not derived from the bindings: a switch added to ParsePackOptions needs its
// line here too.
std::string PackHelp() {
  return R"(lumi-pack: builds Lumi's content package tree.

Usage: lumi-pack --content DIR --out DIR [switches]

  --content DIR       the content folder; every folder DIR/packages/<Package>/ is one package
  --out DIR           where the tree goes: DIR/Pakvelt/<platform>/<version digits>/<Package>/
                      holds <Package>.version, <Package>_<version>.manifest.json and <version>/...
                      (serve DIR with lumi-devserver --content DIR)
  --media DIR         generated files of the packages (lumi-media's package outputs): each file
                      DIR/<Package>/<name> is packed as <name> of that package
  --platform NAME     platform folder (default Android)
  --app-version X.Y.Z app version whose folder is built (default: this build's version); its dots
                      are dropped in the folder name, so 1.0.0 builds the folder 100
  --package NAME      pack only this package (repeatable)
  --version V         package version for every package packed (default: the version in the
                      package's package.json, else a digest of its content)
  --prune             delete other versions of each packed package from the tree
  --quiet             print nothing but errors
)";
}

}  // namespace lumipack
