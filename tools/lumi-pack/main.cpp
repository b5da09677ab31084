// lumi-pack: packs content/packages/ into the package tree that the content server serves and that
// the app carries as its built-in tree (played in the offline mode).
//
// Source layout, one folder per package:
//   content/packages/<Package>/package.json              optional: {"version", "addressRoot"}
//   content/packages/<Package>/<Group>/<Folder>/<Scene>.scene.json
//   content/packages/<Package>/<Group>/<Folder>/...      pictures, sounds, prefabs of the scene
//   MEDIA/<Package>/...                                  with --media: files the build generated
//                                                        for the package (tools/lumi-media)
// <Group> is the scene's group (Native, Study, Train, Other); <Folder> is its folder, as a rule
// named like the scene. A file's location is "Assets/HotUpdate/" + its path in the package, which
// is what the scene table's entries resolve to.
//
// Tree layout: OUT/Pakvelt/<platform>/<app version digits>/<Package>/
//   <Package>.version, <Package>_<version>.manifest.json (every file with size and SHA-256),
//   <version>/<files>.
// Every scene and prefab of a package is read with the app's own scene reader first; a package
// with one that does not read cleanly is refused and nothing of it is written.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "PackOptions.h"
#include "engine/assets/PackageBuilder.h"
#include "engine/assets/PackageNames.h"
#include "engine/reflect/SceneReader.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The problems of every scene and prefab file below `folder`, as the app's scene check sees them.
// `media`: the generated package media (MEDIA/<Package>), where package-relative assets may lie.
std::vector<std::string> CheckScenes(const std::string& folder, const std::string& media) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) &&
        (EndsWith(name, ".scene.json") || EndsWith(name, ".prefab.json")))
      files.push_back(it->path().string());
  }
  if (ec) return {"cannot read " + folder + ": " + ec.message()};
  std::sort(files.begin(), files.end());
  return engine::SceneReader::Check(files, media);
}

}  // namespace

int main(int argc, char** argv) {
  lumipack::PackOptions o;
  std::string error;
  if (!lumipack::ParsePackOptions(argc, argv, o, error)) {
    std::cerr << "lumi-pack: " << error << "\n" << lumipack::PackHelp();
    return 2;
  }
  if (o.Help) {
    std::cout << lumipack::PackHelp();
    return 0;
  }
  std::string digits = lumipack::VersionDigits(o.AppVersion);
  if (!engine::PackageNames::IsSafeToken(o.Platform) ||
      !engine::PackageNames::IsSafeToken(digits)) {
    std::cerr << "lumi-pack: bad platform or app version\n";
    return 2;
  }
  std::string sources = o.ContentDir + "/packages";
  auto packages = o.Packages.empty() ? engine::PackageBuilder::ListPackages(sources) : o.Packages;
  if (packages.empty()) {
    std::cerr << "lumi-pack: no packages in " << sources << "\n";
    return 1;
  }
  std::string root = o.OutDir + "/Pakvelt/" + o.Platform + "/" + digits;
  int failures = 0;
  for (const auto& p : packages) {
    if (auto problems = CheckScenes(sources + "/" + p, o.MediaDir); !problems.empty()) {
      for (const auto& e : problems) std::cerr << "lumi-pack: " << p << ": " << e << "\n";
      std::cerr << "lumi-pack: " << p << ": refused, " << problems.size()
                << " problem(s) in its scenes\n";
      ++failures;
      continue;
    }
    std::string generated = o.MediaDir.empty() ? "" : o.MediaDir + "/" + p;
    auto m = engine::PackageBuilder::Publish(sources + "/" + p, p, root + "/" + p, o.Version,
                                             o.Prune, generated);
    if (!m) {
      std::cerr << "lumi-pack: " << p << ": " << m.ErrorText() << "\n";
      ++failures;
      continue;
    }
    if (!o.Quiet)
      std::cout << p << " " << m.Value().Version << " (" << m.Value().Files.size() << " files, "
                << m.Value().TotalBytes() << " bytes)\n";
  }
  if (!o.Quiet && failures == 0)
    std::cout << "packed " << packages.size() << " package(s) into " << root << "\n";
  return failures ? 1 : 0;
}
