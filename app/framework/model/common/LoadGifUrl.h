// LoadGifUrl: shows an animated GIF from an address in SuccessObj, played by a GIF player on it
// (added when missing): from the file cache (read as "file://" + path), else the address itself
// while a background download fills the file cache. LoadGif completes when the request and its
// success or failure handling are done. With the removal flag the player is removed when this
// component is disabled; a GIF that arrives afterwards is dropped.
#pragma once
#include <string>

#include "app/framework/model/common/MediaLoader.h"
#include "engine/media/GifPlayer.h"
#include "engine/task/Task.h"

class LoadGifUrl : public MediaLoader {
 public:
  engine::Task LoadGif(std::string name, AbsentString url, float speed, bool isDestroy);
  // The retry: the stored name and address at speed 1, removal on.
  void ResetLoadGif();

  engine::GifPlayer* Player() const { return _player.Get(); }
  const AbsentString& GifUrl() const { return _gifUrl; }

  void OnDisable() override;

 private:
  // Decodes and plays; false when the bytes are no GIF.
  bool Show(const std::vector<uint8_t>& bytes);

  AbsentString _gifUrl;
  std::string _gifName;
  bool _isDestroy = true;
  engine::Handle<engine::GifPlayer> _player;
};
