#include "PackOptions.h"

namespace lumipack {

bool ParsePackOptions(int argc, char** argv, PackOptions& o, std::string& error) {
  o.AppVersion = LUMI_VERSION;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--content") {
      if (!value(o.ContentDir)) return false;
    } else if (a == "--out") {
      if (!value(o.OutDir)) return false;
    } else if (a == "--media") {
      if (!value(o.MediaDir)) return false;
    } else if (a == "--platform") {
      if (!value(o.Platform)) return false;
    } else if (a == "--app-version") {
      if (!value(o.AppVersion)) return false;
    } else if (a == "--version") {
      if (!value(o.Version)) return false;
    } else if (a == "--package") {
      if (!value(v)) return false;
      o.Packages.push_back(v);
    } else if (a == "--prune") {
      o.Prune = true;
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a == "--help" || a == "-h") {
      o.Help = true;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  if (o.Help) return true;
  if (o.ContentDir.empty() || o.OutDir.empty()) {
    error = "--content and --out are required";
    return false;
  }
  return true;
}

std::string VersionDigits(const std::string& appVersion) {
  std::string out;
  for (char c : appVersion)
    if (c != '.') out += c;
  return out;
}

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
