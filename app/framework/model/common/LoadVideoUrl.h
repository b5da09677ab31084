// LoadVideoUrl: plays a video from an address in the raw image of its object: the cached file
// when there is one, else the address itself (streamed) while a background download fills the
// file cache. Shows VideoLoad until the player is prepared, VideoFail after an error; a cached
// file that fails to play is deleted, so the retry (ResterLoading) streams and downloads it again.
#pragma once
#include <string>

#include "app/framework/model/common/MediaLoader.h"
#include "engine/media/VideoPlayer.h"

class LoadVideoUrl : public MediaLoader {
 public:
  engine::Handle<engine::VideoPlayer> VideoPlayer;
  engine::Handle<engine::GameObject> VideoFail;
  engine::Handle<engine::GameObject> VideoLoad;
  engine::Handle<engine::GameObject> VideoPlay;
  engine::Handle<engine::GameObject> VideoPause;
  bool IsPlaying = true;

  void VideoLoading(const std::string& name, const AbsentString& url);
  void ResterLoading();
  void ButtonVideoPlay();
  void ButtonVideoPause();
  // Empties the player before another video: stopped, no source, no picture.
  void VideoRelease();

  bool IsLocal() const { return _isLocal; }
  const AbsentString& VideoUrl() const { return _videoUrl; }

  void OnDestroy() override;

 private:
  void Listen();
  void OnPrepared();
  void OnError(const engine::VideoError& error);
  void SetPicture(bool enabled);

  AbsentString _videoUrl;
  std::string _videoName;
  bool _isLocal = false;
  std::string _localPath;
  engine::Handle<engine::VideoPlayer> _listened;
  int _preparedId = 0, _errorId = 0;
};
