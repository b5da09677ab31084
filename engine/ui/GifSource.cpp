/*
 * Connects a resource path to the GifPlayer on the same object. OnCreate and SetPath both end in
 * Apply, which gets the decoded image from Load and passes it to the player. Load keeps images in
 * one cache shared by all GifSource objects, keyed by path.
 */
#include "engine/ui/GifSource.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/GifPlayer.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(GifSource) {
  t.Field("Path", &GifSource::Path);
  t.Handler("SetPath", &GifSource::SetPath);
}

namespace {
std::map<std::string, std::shared_ptr<const GifImage>>& Cache() {
  static std::map<std::string, std::shared_ptr<const GifImage>> cache;
  return cache;
}
}  // namespace

Result<std::shared_ptr<const GifImage>> GifSource::Load(const std::string& path) {
  using R = Result<std::shared_ptr<const GifImage>>;
  // The path is checked before it is joined to the root or looked up in the cache.
  if (!SpriteLibrary::IsSafePath(path)) return R::Fail("GifSource: unsafe path \"" + path + "\"");
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto gif = GifImage::FromFile(SpriteLibrary::Root() + "/" + path);
  // Failures are not cached, so a later call tries the file again.
  if (!gif) return R::Fail("GifSource: " + gif.ErrorText());
  cache[path] = gif.Value();
  return gif.Value();
}

// Drops only the cache's references; an image still held through another shared_ptr lives on.
void GifSource::ClearCache() {
  Cache().clear();
}

void GifSource::SetPath(std::string path) {
  Path = std::move(path);
  Apply();
}

void GifSource::OnCreate() {
  Apply();
}

void GifSource::Apply() {
  GameObject* g = Owner();
  if (!g || !g->ActiveInHierarchy()) return;
  GifPlayer* player = g->GetComponent<GifPlayer>();
  // An empty path stops an existing player but does not add one.
  if (Path.empty()) {
    if (player) player->SetGif(nullptr);
    return;
  }
  auto gif = Load(Path);
  if (!gif) {
    Log::Warning(gif.ErrorText());
    return;
  }
  // Added only after a successful load, so a bad path leaves no new player behind.
  if (!player) player = g->AddComponent<GifPlayer>();
  player->SetGif(gif.Value());
}

}  // namespace engine
