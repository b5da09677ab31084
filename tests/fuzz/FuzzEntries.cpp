#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/BuildPaths.h"

#include <cstdlib>
#include <string>

#include "app/framework/tools/HttpWeb.h"
#include "engine/assets/PackageManifest.h"
#include "engine/reflect/SceneReader.h"

namespace fuzz {
namespace {
std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
// Prefab paths of the real scenes ("../prefabs/...") resolve as they do for content/scenes.
const std::string kBaseDir = buildpaths::SourceDir() + "/content/scenes";
}  // namespace

int SceneReader(const uint8_t* data, size_t size) {
  std::string text = Text(data, size);
  auto errors = engine::SceneReader::CheckText(text, "fuzz.scene.json", kBaseDir);
  auto report = engine::SceneReader::ReadText(text, "fuzz.scene.json", kBaseDir);
  // A scene file that the check passes loads without an error (prefab files, which the check
  // reads as a scene of their one object, are left out; registered checks may only add
  // problems). A clean read is built.
  bool notAScene = false;
  for (const auto& e : report.Errors)
    notAScene = notAScene || e.find("a scene file holds") != std::string::npos;
  if (!notAScene && errors.empty() && !report.Errors.empty()) std::abort();
  if (report.Errors.empty() && !report.Built) std::abort();
  return 0;
}

int ManifestReader(const uint8_t* data, size_t size) {
  auto m = engine::PackageManifest::Parse(Text(data, size));
  if (!m) return 0;
  // Whatever is accepted writes back to a manifest that reads the same.
  auto again = engine::PackageManifest::Parse(m.Value().ToJson(), m.Value().Package,
                                              m.Value().Version);
  if (!again || again.Value().Files.size() != m.Value().Files.size() ||
      again.Value().AddressRoot != m.Value().AddressRoot)
    std::abort();
  for (size_t i = 0; i < m.Value().Files.size(); ++i) {
    const auto& a = m.Value().Files[i];
    const auto& b = again.Value().Files[i];
    if (a.Name != b.Name || a.Size != b.Size || a.Sha256 != b.Sha256) std::abort();
  }
  return 0;
}

int ReplyReader(const uint8_t* data, size_t size) {
  std::string body = Text(data, size);
  auto envelope = HttpWeb::ReadEnvelope(body);
  (void)envelope;
  std::string logged = HttpWeb::ReplyForLog(body);
  (void)logged;
  return 0;
}

}  // namespace fuzz
