// SpeciaVideoPlay: the video panel of the specialist-team page: plays a short video or one of the
// page's own videos from the content server; the page's sound pauses while it is open and plays
// again when the panel is hidden.
#pragma once
#include <string>

#include "app/framework/model/common/LoadVideoUrl.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"

class SpeciaVideoPlay : public engine::Component {
 public:
  engine::Handle<LoadVideoUrl> LoadVideo;
  engine::Handle<engine::AudioSource> Source;

  // The address of a page video by name.
  static std::string PageVideoUrl(const std::string& name);

  void OpenKnowVideo(const std::string& url);
  void OpenPanel(std::string Video);
  void ClosePanel();
  void OnDisable() override;

 private:
  void Open();
};
