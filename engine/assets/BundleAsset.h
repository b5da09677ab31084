// BundleAsset: a content bundle (zip archive) that a scene field names by path, like a picture:
// "Sets": ["Other/Page/Bundles/a.zip"] is read from the scene's package first, then from the
// built-in folder. The archive's bytes are read with the scene; Open gives a new Bundle over them
// each time, so a bundle unloaded at the end of one use can be opened again for the next.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/core/Result.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

struct BundleAsset {
  std::string Name;   // the path the scene named
  std::string Bytes;  // the archive

  static Result<std::shared_ptr<const BundleAsset>> Load(
      const std::string& path, const std::vector<std::string>& packageRoots = {});
  // A bundle over the archive, named `name` (the path when empty).
  Result<BundleRef> Open(const std::string& name = "") const;
};
using BundleAssetRef = std::shared_ptr<const BundleAsset>;

template <>
struct FieldCodec<BundleAssetRef> {
  static std::string TypeText() { return "bundle asset"; }
  static void Read(BundleAssetRef& out, const nlohmann::json& j, LoadContext& ctx,
                   GameObject* self);
  static nlohmann::json Write(const BundleAssetRef& v) {
    if (!v) return nullptr;
    return v->Name;
  }
  static void Copy(BundleAssetRef& dst, const BundleAssetRef& src, const RemapTable&) { dst = src; }
};

}  // namespace engine
