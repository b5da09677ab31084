/*
 * Fetches GIF bytes, decodes them and feeds them to a player on SuccessObj. LoadGif stores the
 * request in fields, attaches the player, then tries the cached file before the address. Both ways
 * end in Show, whose return value lets LoadGif choose between falling back and showing the
 * failure.
 */
#include "app/framework/model/common/LoadGifUrl.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/tools/OtherTool.h"
#include "app/framework/tools/WebTask.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Image.h"

LUMI_COMPONENT(LoadGifUrl) {
  t.Base<MediaLoader>();
  t.Handler("ResetLoadGif", &LoadGifUrl::ResetLoadGif);
}

engine::Task LoadGifUrl::LoadGif(std::string name, AbsentString url, float speed, bool isDestroy) {
  engine::Handle<LoadGifUrl> self(this);
  _gifName = name;
  _gifUrl = url;
  _isDestroy = isDestroy;
  if (!CheckUrl("Gif", name, url)) co_return;
  const std::string address = *url;
  if (engine::GameObject* holder = SuccessObj.Get()) {
    engine::GifPlayer* player = holder->GetComponent<engine::GifPlayer>();
    if (!player) player = holder->AddComponent<engine::GifPlayer>();
    // Set before the first wait, so OnDisable can remove the player during the load; Show then
    // finds the handle empty.
    _player.Reset(player);
    player->Speed = speed;
  }
  ShowLoading(false);
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::TEXTUREFILE);
  auto ok = std::make_shared<bool>(false);
  auto fail = [self](HttpFromConfig&) {
    if (self) self->ShowFailed();
  };
  if (cached.Exists) {
    // Made without a failure handler: an unreadable file leads on to the address and does not show
    // FailObj.
    auto local = HttpFromConfig::Make(
        _gifName + "\n", AbsentString(OtherTool::GetPlatSavePath(cached.SavePath)),
        [ok](HttpFromConfig&) { *ok = true; }, nullptr);
    co_await WebTask::GetTextureGif(local);
    if (!self) co_return;
    if (*ok && Show(local->Byte)) co_return;
    // The address is taken instead. Only a file that was read and is no GIF is dropped: one that
    // could not be read may be fine, and the download replaces it anyway.
    if (*ok) CacheFile::Delete(cached.SavePath);
  }
  DownloadToCache(name, address, cached.SavePath);
  // Shares ok with the local request, hence the reset before the wait: a cached file that was read
  // but did not decode has left it true.
  auto remote = HttpFromConfig::Make(
      _gifName + "\n", AbsentString(address), [ok](HttpFromConfig&) { *ok = true; }, fail);
  *ok = false;
  co_await WebTask::GetTextureGif(remote);
  // A failed request has already shown FailObj through its handler, so only undecodable bytes are
  // left to report.
  if (!self || !*ok) co_return;
  if (!Show(remote->Byte)) ShowFailed();
}

bool LoadGifUrl::Show(const std::vector<uint8_t>& bytes) {
  auto gif = engine::GifImage::Decode(bytes.data(), bytes.size(), _gifName);
  if (!gif) {
    engine::Log::Error("Gif解码失败:" + _gifName + "\n" + gif.ErrorText());
    return false;
  }
  // The view changes only after decoding, so a bad cached file leaves LoadObj up while the address
  // is tried.
  ShowSucceeded();
  if (engine::GameObject* holder = SuccessObj.Get())
    if (auto* image = holder->GetComponent<engine::Image>()) image->PreserveAspect = true;
  if (engine::GifPlayer* player = _player.Get()) player->SetGif(gif.Value());
  return true;
}

void LoadGifUrl::ResetLoadGif() {
  SetShown(FailObj, false);
  // LoadGif takes both by value, so its assignments to these same fields do not disturb its
  // arguments.
  StartCoroutine(LoadGif(_gifName, _gifUrl, 1, true));
}

void LoadGifUrl::OnDisable() {
  if (_isDestroy && _player) {
    engine::Engine::Destroy(_player.Get());
    _player.Reset();
  }
}
