#include "MediaCache.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "Generator.h"
#include "engine/assets/Sha256.h"

namespace lumimedia {
namespace fs = std::filesystem;
using engine::Result;

namespace {
// Changes whenever a generator's output for the same entry changes, so old cache files are not
// taken for new ones.
constexpr const char* kGeneratorVersion = "lumi-media 1";
}  // namespace

std::string Extension(const std::string& out) {
  std::string ext = fs::path(out).extension().string();
  return ext;
}

MediaCache::MediaCache(std::string folder, GenerateSettings settings)
    : _folder(std::move(folder)), _settings(std::move(settings)) {}

Result<std::string> MediaCache::Key(const MediaEntry& e) const {
  std::string text = std::string(kGeneratorVersion) + '\n' + KindName(e.Kind) + '\n' +
                     Extension(e.Out) + '\n' + e.Spec.dump() + '\n';
  if (!e.Source.empty()) {
    auto digest = engine::Sha256::OfFile(e.Source);
    if (!digest) return Result<std::string>::Fail(digest.ErrorText());
    text += digest.Value() + '\n';
  }
  if (e.Kind == MediaKind::Video) text += _settings.FontFile + '\n';
  // JPEG pictures are drawn on the paper colour since this line came in: older cached ones (on
  // black) are not taken for them, and nothing else is made again.
  if (Extension(e.Out) == ".jpg") text += "on paper\n";
  for (const auto& inner : e.Zip) {
    auto k = Key(inner);
    if (!k) return k;
    text += inner.Out + '\0' + k.Value() + '\n';
  }
  engine::Sha256 h;
  h.Update(text.data(), text.size());
  return h.FinishHex();
}

Result<std::string> MediaCache::Produce(const MediaEntry& e, bool* generated) const {
  using R = Result<std::string>;
  if (generated) *generated = false;
  auto key = Key(e);
  if (!key) return R::Fail(e.Where + ": " + key.ErrorText());
  std::string file =
      _folder + "/" + key.Value().substr(0, 2) + "/" + key.Value() + Extension(e.Out);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return file;
  static std::atomic<int> counter{0};
  std::string scratch = _folder + "/work/" + key.Value().substr(0, 16) + "-" +
                        std::to_string(getpid()) + "-" + std::to_string(counter++);
  fs::create_directories(scratch, ec);
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) return R::Fail(e.Where + ": cannot create " + scratch + ": " + ec.message());
  std::string temp = scratch + "/out" + Extension(e.Out);
  auto made = Generate(e, temp, scratch, *this);
  if (made) {
    if (!fs::is_regular_file(temp, ec) || fs::file_size(temp, ec) == 0)
      made = Result<void>::Fail("the output is missing or empty");
    else
      fs::rename(temp, file, ec);
    if (made && ec) made = Result<void>::Fail("cannot move the output into the cache");
  }
  fs::remove_all(scratch, ec);
  if (!made) {
    // A zip's inner entries name themselves already (their place starts with the zip's).
    const std::string& why = made.ErrorText();
    return R::Fail(why.rfind(e.Where, 0) == 0 ? why : e.Where + ": " + why);
  }
  if (generated) *generated = true;
  return file;
}

}  // namespace lumimedia
