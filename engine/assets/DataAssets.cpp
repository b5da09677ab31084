/*
 * Maps extensionless asset paths to JSON or text files under the resources folder, and reads or
 * lists them. FileOf and TextFileOf do the mapping and the path check for the lookups and loads,
 * with an empty result standing for a refused path. Nothing is cached, so each call looks at the
 * disk again.
 */
#include "engine/assets/DataAssets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/PackageNames.h"
#include "engine/platform/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Trailing slashes go, so "DataAsset/" and "DataAsset" mean the same; a path of slashes alone
// becomes empty.
std::string Trimmed(std::string p) {
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}
}  // namespace

std::string DataAssets::FileOf(const std::string& path) {
  std::string p = Trimmed(path);
  if (!PackageNames::IsSafeFileName(p)) return "";
  return Application::ResourcePath() + "/" + p + Extension;
}

std::string DataAssets::TextFileOf(const std::string& path) {
  std::string p = Trimmed(path);
  if (!PackageNames::IsSafeFileName(p)) return "";
  return Application::ResourcePath() + "/" + p + TextExtension;
}

bool DataAssets::IsText(const std::string& path) {
  std::string file = TextFileOf(path);
  // The error_code overload keeps a failed file lookup from throwing; it just counts as no file.
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

bool DataAssets::Exists(const std::string& path) {
  std::string file = FileOf(path);
  std::error_code ec;
  return (!file.empty() && fs::is_regular_file(file, ec)) || IsText(path);
}

Result<std::string> DataAssets::LoadText(const std::string& path) {
  using R = Result<std::string>;
  std::string file = TextFileOf(path);
  if (file.empty()) return R::Fail("data asset path \"" + path + "\" is not a safe relative path");
  std::ifstream in(file, std::ios::binary);
  if (!in) return R::Fail("no text asset at " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Result<nlohmann::ordered_json> DataAssets::Load(const std::string& path) {
  using R = Result<nlohmann::ordered_json>;
  std::string file = FileOf(path);
  if (file.empty()) return R::Fail("data asset path \"" + path + "\" is not a safe relative path");
  std::ifstream in(file, std::ios::binary);
  if (!in) return R::Fail("no data asset at " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
  // turns into a failure.
  auto j = nlohmann::ordered_json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) return R::Fail("data asset " + path + " is not valid JSON");
  return j;
}

std::vector<std::string> DataAssets::List(const std::string& folder) {
  std::vector<std::string> out;
  std::string f = Trimmed(folder);
  // An empty folder is allowed here and lists the resources folder itself.
  if (!f.empty() && !PackageNames::IsSafeFileName(f)) return out;
  fs::path dir = fs::path(Application::ResourcePath()) / f;
  std::error_code ec;
  // A folder that is missing or cannot be opened sets ec, so the loop never runs and the list is
  // empty.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) ||
        (it->path().extension() != Extension && it->path().extension() != TextExtension))
      continue;
    std::string stem = it->path().stem().string();
    out.push_back(f.empty() ? stem : f + "/" + stem);
  }
  std::sort(out.begin(), out.end());
  // "X.json" and "X.txt" both yield the path "X"; unique drops only neighbours, so the sort must
  // come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
