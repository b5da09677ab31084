/*
 * Opens a zip archive from bytes held in memory and turns its entries into strings, textures,
 * sprites and audio clips. OpenFile reads the file and hands it to OpenMemory, which opens the
 * archive and records the entry names. Loads resolve a name through FindAsset and fetch data
 * through ReadBytes; LoadSprite builds on LoadTexture, and both share the records in _textures.
 * The archive reads straight from _bytes, so that buffer must stay unchanged until Unload has
 * closed it.
 */
#include "engine/assets/Bundle.h"

#include <zip.h>

#include <fstream>
#include <sstream>

#include "engine/core/FileText.h"

namespace engine {

namespace {
std::string LastSegment(const std::string& s) {
  auto slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}
// The last dot counts, so "a.b.png" gives "a.b"; a leading dot is no extension, so ".cfg" stays
// whole.
std::string WithoutExtension(const std::string& s) {
  auto dot = s.rfind('.');
  return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}
}  // namespace

Bundle::Bundle(std::string bytes, std::string name)
    : _name(std::move(name)), _bytes(std::move(bytes)) {}

Result<BundleRef> Bundle::OpenMemory(std::string bytes, std::string name) {
  if (bytes.empty()) return Result<BundleRef>::Fail("bundle " + name + ": empty");
  // The bytes move into the bundle before libzip gets their address: the source only borrows the
  // buffer (the 0 argument), and moving a string afterwards could change where its data lies.
  auto bundle = std::make_shared<Bundle>(std::move(bytes), std::move(name));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src =
      zip_source_buffer_create(bundle->_bytes.data(), bundle->_bytes.size(), 0, &error);
  if (!src) {
    std::string m = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Result<BundleRef>::Fail("bundle " + bundle->_name + ": " + m);
  }
  zip_t* archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    std::string m = zip_error_strerror(&error);
    // A failed open leaves the source with the caller; after a successful one the archive owns it
    // and zip_discard releases it.
    zip_source_free(src);
    zip_error_fini(&error);
    return Result<BundleRef>::Fail("bundle " + bundle->_name + ": not a zip archive (" + m + ")");
  }
  zip_error_fini(&error);
  bundle->_archive = archive;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* n = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!n) continue;
    std::string entry = n;
    if (entry.empty() || entry.back() == '/') continue;
    bundle->_names.push_back(std::move(entry));
  }
  return bundle;
}

Result<BundleRef> Bundle::OpenFile(const std::string& path, std::string name) {
  auto bytes = ReadFileText(path);
  if (!bytes) return Result<BundleRef>::Fail("bundle: " + bytes.ErrorText());
  return OpenMemory(bytes.Value(), name.empty() ? path : std::move(name));
}

Bundle::~Bundle() {
  Unload(true);
}

// Two passes let an exact entry name win over a looser match earlier in the archive. The kind of
// asset plays no part: with "ui/star.txt" ahead of "ui/star.png", "star" means the text. The
// pointer leads into _names, which Unload keeps.
const std::string* Bundle::FindAsset(const std::string& name) const {
  for (const auto& e : _names)
    if (e == name) return &e;
  for (const auto& e : _names) {
    std::string last = LastSegment(e);
    if (last == name || WithoutExtension(last) == name) return &e;
  }
  return nullptr;
}

Result<std::string> Bundle::ReadBytes(const std::string& name) const {
  if (!_archive) return Result<std::string>::Fail("bundle " + _name + " is unloaded");
  const std::string* entry = FindAsset(name);
  if (!entry) return Result<std::string>::Fail("bundle " + _name + " holds no asset " + name);
  auto* archive = static_cast<zip_t*>(_archive);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive, entry->c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Result<std::string>::Fail("bundle " + _name + ": cannot stat " + *entry);
  zip_file_t* f = zip_fopen(archive, entry->c_str(), 0);
  if (!f) return Result<std::string>::Fail("bundle " + _name + ": cannot open " + *entry);
  std::string out(static_cast<size_t>(st.size), '\0');
  // An empty entry is valid and needs no read; for others a short read counts as failure below.
  zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  zip_fclose(f);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
    return Result<std::string>::Fail("bundle " + _name + ": cannot read " + *entry);
  return out;
}

Result<Texture*> Bundle::LoadTexture(const std::string& name) {
  const std::string* entry = FindAsset(name);
  if (!entry) return Result<Texture*>::Fail("bundle " + _name + " holds no asset " + name);
  // The key is the resolved entry, so "star" and "ui/star.png" can share one texture. A record
  // whose texture has died is passed over and the picture is decoded again.
  for (auto& l : _textures)
    if (l.Entry == *entry && l.Tex) return l.Tex.Get();
  auto bytes = ReadBytes(*entry);
  if (!bytes) return Result<Texture*>::Fail(bytes.ErrorText());
  const auto& b = bytes.Value();
  auto tex = Texture::FromEncoded(reinterpret_cast<const uint8_t*>(b.data()), b.size(),
                                  WithoutExtension(LastSegment(*entry)));
  if (!tex)
    return Result<Texture*>::Fail("bundle " + _name + ": " + *entry + ": " + tex.ErrorText());
  _textures.push_back({*entry, Handle<Texture>(tex.Value()), nullptr});
  return tex.Value();
}

Result<SpriteRef> Bundle::LoadSprite(const std::string& name) {
  auto tex = LoadTexture(name);
  if (!tex) return Result<SpriteRef>::Fail(tex.ErrorText());
  for (auto& l : _textures)
    if (l.Tex.Get() == tex.Value()) {
      // The sprite is made on first request and kept in the texture's record, so later calls share
      // it.
      if (!l.Sprite) {
        auto sprite = std::make_shared<Sprite>(*Sprite::FromTexture(tex.Value()));
        sprite->Name = tex.Value()->Name();
        l.Sprite = sprite;
      }
      return l.Sprite;
    }
  return Result<SpriteRef>::Fail("bundle " + _name + ": lost texture of " + name);
}

// Clips are not cached: each call decodes again, and the clip is given the requested name, not the
// entry's.
Result<AudioClipRef> Bundle::LoadAudioClip(const std::string& name) const {
  auto bytes = ReadBytes(name);
  if (!bytes) return Result<AudioClipRef>::Fail(bytes.ErrorText());
  const auto& b = bytes.Value();
  return AudioClip::FromEncoded(reinterpret_cast<const uint8_t*>(b.data()), b.size(), name);
}

std::vector<SpriteRef> Bundle::LoadAllSprites() {
  std::vector<SpriteRef> out;
  auto names = _names;
  for (const auto& e : names)
    if (auto s = LoadSprite(e)) out.push_back(s.Value());
  return out;
}

void Bundle::Unload(bool unloadAllLoadedObjects) {
  if (_archive) {
    // This must come before _bytes is cleared, because the open archive still refers to that
    // buffer.
    zip_discard(static_cast<zip_t*>(_archive));  // read-only: nothing to write back
    _archive = nullptr;
  }
  _bytes.clear();
  _bytes.shrink_to_fit();
  if (unloadAllLoadedObjects)
    for (auto& l : _textures)
      if (Texture* t = l.Tex.Get()) Texture::Destroy(t);
  // After Unload(false) the textures live on, and the destructor's Unload(true) no longer finds
  // them here.
  _textures.clear();
}

}  // namespace engine
