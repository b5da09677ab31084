/*
 * Takes a video player from source to picture through its events. VideoLoading resets the view,
 * registers the listeners and only then sets the source; after that OnPrepared or OnError decides
 * what is shown. _isLocal and _localPath record whether the current source is a cache file, which
 * OnError needs before it deletes anything.
 */
#include "app/framework/model/common/LoadVideoUrl.h"

#include "app/framework/tools/OtherTool.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RawImage.h"

LUMI_COMPONENT(LoadVideoUrl) {
  t.Base<MediaLoader>();
  t.Field("VideoPlayer", &LoadVideoUrl::VideoPlayer);
  t.Field("VideoFail", &LoadVideoUrl::VideoFail);
  t.Field("VideoLoad", &LoadVideoUrl::VideoLoad);
  t.Field("VideoPlay", &LoadVideoUrl::VideoPlay);
  t.Field("VideoPause", &LoadVideoUrl::VideoPause);
  t.Field("IsPlaying", &LoadVideoUrl::IsPlaying);
  t.Handler("ResterLoading", &LoadVideoUrl::ResterLoading);
  t.Handler("ButtonVideoPlay", &LoadVideoUrl::ButtonVideoPlay);
  t.Handler("ButtonVideoPause", &LoadVideoUrl::ButtonVideoPause);
  t.Handler("VideoRelease", &LoadVideoUrl::VideoRelease);
}

void LoadVideoUrl::VideoLoading(const std::string& name, const AbsentString& url) {
  // Stored before the check and before any early return, so that ResterLoading can repeat this
  // request.
  _videoUrl = url;
  _videoName = name;
  if (!CheckUrl("视频", name, url)) return;
  const std::string address = *url;
  SetShown(VideoFail, false);
  SetShown(VideoLoad, true);
  SetShown(VideoPlay, false);
  SetShown(VideoPause, false);
  // Hides the picture of an earlier video until OnPrepared enables the raw image again.
  SetPicture(false);
  engine::VideoPlayer* player = VideoPlayer.Get();
  if (!player) return;
  // Has to come before SetSource, so that no event of the new source is missed.
  Listen();
  CacheFile::Entry cached = CacheFile::Find(address, DownloadFileType::VIDEOFILE);
  if (cached.Exists) {
    // Both fields are set before SetSource, so an error raised during that call already finds the
    // right path.
    _isLocal = true;
    _localPath = cached.SavePath;
    player->SetSource(cached.SavePath);
    return;
  }
  _isLocal = false;
  _localPath.clear();
  player->SetSource(address);
  DownloadToCache(name, address, cached.SavePath);
}

void LoadVideoUrl::ResterLoading() {
  VideoLoading(_videoName, _videoUrl);
}

void LoadVideoUrl::Listen() {
  engine::VideoPlayer* player = VideoPlayer.Get();
  // A second video in the same player stops here; a different player in VideoPlayer goes on and
  // has the listeners moved to it.
  if (!player || _listened.Get() == player) return;
  // One handler of each event per player, however many videos are loaded into it.
  if (engine::VideoPlayer* old = _listened.Get()) {
    old->RemoveListener(_preparedId);
    old->RemoveListener(_errorId);
  }
  // Captured as a handle, so an event that comes after this component is gone does nothing.
  engine::Handle<LoadVideoUrl> self(this);
  _preparedId = player->AddPreparedListener([self](engine::VideoPlayer&) {
    if (self) self->OnPrepared();
  });
  _errorId = player->AddErrorListener([self](engine::VideoPlayer&, const engine::VideoError& e) {
    if (self) self->OnError(e);
  });
  // The two ids are valid only for this player, so they are remembered together with it.
  _listened.Reset(player);
}

void LoadVideoUrl::OnPrepared() {
  SetShown(VideoLoad, false);
  SetPicture(true);
  // Decides the starting state of each prepared video. The two button methods do not write it, so
  // pausing one video does not make the next one start paused.
  if (IsPlaying)
    ButtonVideoPlay();
  else
    ButtonVideoPause();
}

void LoadVideoUrl::OnError(const engine::VideoError& error) {
  SetShown(VideoLoad, false);
  // A late error naming a different source than _localPath still shows this, but leaves the
  // current cache file in place.
  SetShown(VideoFail, true);
  // Only the cache file this loader set is ever deleted, never another source.
  if (_isLocal && !_localPath.empty() && error.Source == _localPath) CacheFile::Delete(_localPath);
  std::string text =
      (Owner() ? Owner()->Name() : std::string()) + "视频加载失败！\n" + error.Message;
  engine::Log::Error(text);
  OtherTool::TipWarning(text);
}

void LoadVideoUrl::ButtonVideoPlay() {
  if (engine::VideoPlayer* player = VideoPlayer.Get()) player->Play();
  SetShown(VideoPlay, false);
}

void LoadVideoUrl::ButtonVideoPause() {
  if (engine::VideoPlayer* player = VideoPlayer.Get()) player->Pause();
  SetShown(VideoPlay, true);
}

void LoadVideoUrl::VideoRelease() {
  if (engine::VideoPlayer* player = VideoPlayer.Get()) {
    player->Stop();
    player->SetSource("");
    player->ReleaseOutput();
  }
  // The raw image must not keep the texture of an output that was just released. The listeners
  // stay registered for the next video in this player.
  if (auto* raw = Owner() ? Owner()->GetComponent<engine::RawImage>() : nullptr)
    raw->SetTexture(nullptr);
}

void LoadVideoUrl::SetPicture(bool enabled) {
  if (auto* raw = Owner() ? Owner()->GetComponent<engine::RawImage>() : nullptr) {
    raw->SetEnabled(enabled);
    // The output is fetched only when enabling, which OnPrepared does once the player is ready;
    // disabling leaves the old texture set.
    if (enabled)
      if (engine::VideoPlayer* player = VideoPlayer.Get()) raw->SetTexture(player->Output().Get());
  }
}

void LoadVideoUrl::OnDestroy() {
  // Uses _listened rather than VideoPlayer, which may have been pointed at another player since
  // the listeners were added.
  if (engine::VideoPlayer* old = _listened.Get()) {
    old->RemoveListener(_preparedId);
    old->RemoveListener(_errorId);
  }
}
