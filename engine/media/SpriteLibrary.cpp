/*
 * Loads each sprite from its picture file once and keeps it in a process-wide cache. Load checks
 * the path, resolves it to a file, and on a miss decodes the picture and applies the sidecar
 * before anything is cached, so a failure leaves no entry behind. Scene fields take the same route
 * through the codec at the end. Cached sprites hold their textures weakly, so a hit counts only
 * while the texture still lives.
 */
#include "engine/media/SpriteLibrary.h"

#include "engine/media/AudioLibrary.h"

#include <fstream>

#include "engine/core/PathParts.h"
#include "engine/platform/AssetPaths.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The cache key is the resolved file, not the resource path: two packages that each have their own
// "ui/a.png" get separate entries.
struct Library {
  std::string root = SpriteLibrary::DefaultRoot();
  std::map<std::string, SpriteRef> cache;
};

Library& Lib() {
  static Library lib;
  return lib;
}

// Needs sprite.Region set beforehand, because borders are checked against its size. A failure can
// come after some values were already written, so the caller must drop the sprite.
Result<void> ApplySidecar(const std::string& file, const std::string& path, Sprite& sprite) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};  // no sidecar: whole picture, no borders, 100 pixels per unit
  // The last argument turns parse exceptions off; broken text gives a discarded value, tested
  // below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto fail = [&](const std::string& why) {
    return Result<void>::Fail("sprite \"" + path + "\": " + why + " in " + path + ".json");
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  const float w = sprite.Region.width, h = sprite.Region.height;
  if (j.contains("border")) {
    const auto& b = j["border"];
    if (!b.is_array() || b.size() != 4)
      return fail("\"border\" must be [left, bottom, right, top]");
    for (auto& v : b)
      if (!v.is_number() || v.get<float>() < 0)
        return fail("\"border\" values must be numbers >= 0");
    SpriteBorder border{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    // Opposite borders may meet but not overlap: a picture 64 wide takes 32 + 32 and refuses 40 +
    // 30.
    if (border.Left + border.Right > w || border.Bottom + border.Top > h)
      return fail("\"border\" is larger than the picture");
    sprite.Border = border;
  }
  if (j.contains("ppu")) {
    if (!j["ppu"].is_number() || j["ppu"].get<float>() <= 0) return fail("\"ppu\" must be > 0");
    sprite.PixelsPerUnit = j["ppu"].get<float>();
  }
  if (j.contains("pivot")) {
    const auto& p = j["pivot"];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return fail("\"pivot\" must be [x, y]");
    sprite.Pivot = {p[0].get<float>(), p[1].get<float>()};
  }
  return {};
}

}  // namespace

std::string SpriteLibrary::DefaultRoot() {
#ifdef LUMI_SOURCE_DIR
  return std::string(LUMI_SOURCE_DIR) + "/content/resources";
#else
  return "content/resources";
#endif
}

const std::string& SpriteLibrary::Root() {
  return Lib().root;
}

// The whole cache goes, so sprites that came from package roots lose their textures too.
void SpriteLibrary::SetRoot(std::string folder) {
  Clear();
  AudioLibrary::Clear();
  Lib().root = std::move(folder);
}

// An embedded NUL is refused because C file calls would end the path there. The single parts
// between slashes are left to PartsAreNames.
bool SpriteLibrary::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  return PartsAreNames(path);
}

// Never loads anything. A path that does not resolve, or an entry whose texture is gone, gives
// false.
bool SpriteLibrary::IsCached(const std::string& path,
                             const std::vector<std::string>& packageRoots) {
  auto file = AssetPaths::Resolve(path, packageRoots, Lib().root);
  if (!file) return false;
  auto it = Lib().cache.find(file.Value());
  return it != Lib().cache.end() && it->second->Tex;
}

Result<SpriteRef> SpriteLibrary::Load(const std::string& path,
                                      const std::vector<std::string>& packageRoots) {
  auto& lib = Lib();
  if (!IsSafePath(path))
    return Result<SpriteRef>::Fail("sprite path \"" + path + "\" is not a relative resource path");
  auto resolved = AssetPaths::Resolve(path, packageRoots, lib.root);
  if (!resolved) return Result<SpriteRef>::Fail("sprite: " + resolved.ErrorText());
  const std::string file = resolved.Value();
  if (auto it = lib.cache.find(file); it != lib.cache.end()) {
    if (it->second->Tex) return it->second;
    lib.cache.erase(it);  // its texture was destroyed elsewhere
  }
  auto tex = Texture::FromFile(file);
  if (!tex) return Result<SpriteRef>::Fail("sprite \"" + path + "\": " + tex.ErrorText());
  auto sprite = std::make_shared<Sprite>();
  sprite->Tex.Reset(tex.Value());
  sprite->Region = {0, 0, static_cast<float>(tex.Value()->Width()),
                    static_cast<float>(tex.Value()->Height())};
  sprite->Name = path;
  if (auto r = ApplySidecar(file + ".json", path, *sprite); !r) {
    // The sprite holds only a handle, so without this the texture would stay in the registry with
    // nobody to destroy it.
    Texture::Destroy(tex.Value());
    return Result<SpriteRef>::Fail(r.ErrorText());
  }
  SpriteRef ref = sprite;
  lib.cache[file] = ref;
  return ref;
}

void SpriteLibrary::Clear() {
  auto& lib = Lib();
  // Going through the handle skips textures that were already destroyed elsewhere.
  for (auto& [path, sprite] : lib.cache)
    if (Texture* t = sprite->Tex.Get()) Texture::Destroy(t);
  lib.cache.clear();
}

// On failure the field keeps its earlier value and the error goes to ctx. Load stores the path as
// the sprite's Name, which is why Write gives back the same text.
void FieldCodec<SpriteRef>::Read(SpriteRef& out, const nlohmann::json& j, LoadContext& ctx,
                                 GameObject*) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) return ctx.Fail("expected a sprite path, found " + SceneValueText(j));
  auto sprite = SpriteLibrary::Load(j.get<std::string>(), ctx.PackageRoots);
  if (!sprite) return ctx.Fail(sprite.ErrorText());
  out = sprite.Value();
}

}  // namespace engine
