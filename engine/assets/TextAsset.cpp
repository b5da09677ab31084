/*
 * Turns a path named in a scene into a shared text or JSON object. A field's Read goes through
 * ReadField to the asset type's Load, which gets the file's text from ReadAsset. Failures travel
 * back as Results until ReadField reports them to the LoadContext. Each successful Load makes a
 * new object; nothing here looks for one loaded earlier.
 */
#include "engine/assets/TextAsset.h"

#include "engine/platform/AssetPaths.h"
#include "engine/core/FileText.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
Result<std::string> ReadAsset(const std::string& kind, const std::string& path,
                              const std::vector<std::string>& packageRoots) {
  auto file = AssetPaths::Resolve(path, packageRoots, Application::ResourcePath());
  if (!file) return Result<std::string>::Fail(kind + ": " + file.ErrorText());
  auto text = ReadFileText(file.Value());
  if (!text) return Result<std::string>::Fail(kind + " \"" + path + "\": " + text.ErrorText());
  return text;
}

// Serves both field types: the asset class is deduced from what Ref points to, so that class's own
// Load runs. On a failure `out` keeps its earlier value.
template <typename Ref>
void ReadField(Ref& out, const nlohmann::json& j, LoadContext& ctx, const char* kind) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string())
    return ctx.Fail(std::string("expected a ") + kind + " path, found " + j.dump());
  auto asset = std::remove_cvref_t<decltype(*out)>::Load(j.get<std::string>(), ctx.PackageRoots);
  if (!asset) return ctx.Fail(asset.ErrorText());
  out = asset.Value();
}
}  // namespace

std::vector<std::string> TextAsset::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps past the '\n'. For "a\r\n\nb" the starts are 0, 3, 4 and then 6, past the size of 5,
    // giving "a", "" and "b": empty lines in the middle stay.
    start = end + 1;
  }
  return lines;
}

Result<TextAssetRef> TextAsset::Load(const std::string& path,
                                     const std::vector<std::string>& packageRoots) {
  auto text = ReadAsset("text asset", path, packageRoots);
  if (!text) return Result<TextAssetRef>::Fail(text.ErrorText());
  auto asset = std::make_shared<TextAsset>();
  asset->Name = path;
  asset->Text = std::move(text.Value());
  return TextAssetRef(asset);
}

Result<DataAssetRef> DataAsset::Load(const std::string& path,
                                     const std::vector<std::string>& packageRoots) {
  auto text = ReadAsset("data asset", path, packageRoots);
  if (!text) return Result<DataAssetRef>::Fail(text.ErrorText());
  auto asset = std::make_shared<DataAsset>();
  asset->Name = path;
  // Passing false turns parse exceptions off, so bad JSON comes back as a discarded value, tested
  // next. ordered_json keeps object keys in file order.
  asset->Data = nlohmann::ordered_json::parse(text.Value(), nullptr, false);
  if (asset->Data.is_discarded())
    return Result<DataAssetRef>::Fail("data asset \"" + path + "\" is not valid JSON");
  return DataAssetRef(asset);
}

void FieldCodec<TextAssetRef>::Read(TextAssetRef& out, const nlohmann::json& j, LoadContext& ctx,
                                    GameObject*) {
  ReadField(out, j, ctx, "text asset");
}

void FieldCodec<DataAssetRef>::Read(DataAssetRef& out, const nlohmann::json& j, LoadContext& ctx,
                                    GameObject*) {
  ReadField(out, j, ctx, "data asset");
}

}  // namespace engine
