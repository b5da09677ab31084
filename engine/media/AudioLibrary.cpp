/*
 * Loads sounds by resource path and keeps the decoded clips for the whole process. Load checks the
 * path, resolves it to a file and decodes only when the cache has no clip for that file. Scene
 * fields are read through the same Load, so they share clips with code that names the same file.
 * Failures are not cached, so a later call tries again.
 */
#include "engine/media/AudioLibrary.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/platform/AssetPaths.h"
#include "engine/media/SpriteLibrary.h"

namespace engine {
namespace {

std::map<std::string, AudioClipRef>& Cache() {
  static std::map<std::string, AudioClipRef> cache;
  return cache;
}

}  // namespace

Result<AudioClipRef> AudioLibrary::Load(const std::string& path,
                                        const std::vector<std::string>& packageRoots) {
  auto& cache = Cache();
  if (!SpriteLibrary::IsSafePath(path))
    return Result<AudioClipRef>::Fail("sound path \"" + path +
                                      "\" is not a relative resource path");
  auto resolved = AssetPaths::Resolve(path, packageRoots, SpriteLibrary::Root());
  if (!resolved) return Result<AudioClipRef>::Fail("sound: " + resolved.ErrorText());
  const std::string file = resolved.Value();
  // The key is the resolved file, since one path can lead to different files under different
  // package roots.
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Result<AudioClipRef>::Fail("sound \"" + path + "\": cannot read \"" + file + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // Named by its resource path, so that scene files write it back the way they read it.
  auto clip = AudioClip::FromEncoded(bytes.data(), bytes.size(), path);
  if (!clip) return Result<AudioClipRef>::Fail(clip.ErrorText());
  cache[file] = clip.Value();
  return clip.Value();
}

// Resolves as Load does, so it answers for the file Load would pick; a path that does not resolve
// counts as not cached.
bool AudioLibrary::IsCached(const std::string& path, const std::vector<std::string>& packageRoots) {
  auto file = AssetPaths::Resolve(path, packageRoots, SpriteLibrary::Root());
  return file && Cache().count(file.Value()) > 0;
}

void AudioLibrary::Clear() {
  // Drops only the cache's references; a clip that a source still holds lives on.
  Cache().clear();
}

// On failure the error goes to ctx and out keeps its old clip.
void FieldCodec<AudioClipRef>::Read(AudioClipRef& out, const nlohmann::json& j, LoadContext& ctx,
                                    GameObject*) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) return ctx.Fail("expected a sound path, found " + SceneValueText(j));
  auto clip = AudioLibrary::Load(j.get<std::string>(), ctx.PackageRoots);
  if (!clip) return ctx.Fail(clip.ErrorText());
  out = clip.Value();
}

}  // namespace engine
