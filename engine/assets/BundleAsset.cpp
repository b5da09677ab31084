/*
 * Reads a bundle's bytes once and lets callers open independent bundles over them. The field codec
 * turns a JSON path into such an asset through Load, using the package roots of the load context,
 * and Open passes the bytes on to Bundle::OpenMemory.
 */
#include "engine/assets/BundleAsset.h"

#include "engine/platform/AssetPaths.h"
#include "engine/core/FileText.h"
#include "engine/platform/Application.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

Result<BundleAssetRef> BundleAsset::Load(const std::string& path,
                                         const std::vector<std::string>& packageRoots) {
  auto file = AssetPaths::Resolve(path, packageRoots, Application::ResourcePath());
  if (!file) return Result<BundleAssetRef>::Fail("bundle asset: " + file.ErrorText());
  auto bytes = ReadFileText(file.Value());
  if (!bytes)
    return Result<BundleAssetRef>::Fail("bundle asset \"" + path + "\": " + bytes.ErrorText());
  auto asset = std::make_shared<BundleAsset>();
  asset->Name = path;
  asset->Bytes = std::move(bytes.Value());
  return BundleAssetRef(asset);
}

Result<BundleRef> BundleAsset::Open(const std::string& name) const {
  // Bytes is copied into the new bundle, so unloading that bundle leaves this asset ready for
  // another Open.
  return Bundle::OpenMemory(Bytes, name.empty() ? Name : name);
}

// Null clears the field, while a wrong type or a failed load reports to the context and leaves
// `out` as it was.
void FieldCodec<BundleAssetRef>::Read(BundleAssetRef& out, const nlohmann::json& j,
                                      LoadContext& ctx, GameObject*) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) return ctx.Fail("expected a bundle asset path, found " + j.dump());
  auto asset = BundleAsset::Load(j.get<std::string>(), ctx.PackageRoots);
  if (!asset) return ctx.Fail(asset.ErrorText());
  out = asset.Value();
}

}  // namespace engine
