// MathClassVideoItem: one card of the maths lesson grid: the lesson's cover and name; a tap plays
// the lesson video in the shared video panel (the grid hidden, the grating canvas shown when the
// scene has one). BtnBack leaves the video: its pictures and sound stop, the panel and the grating
// go and the grid shows again; the back key during a lesson does the same (the panel is on the
// popup stack while it shows). Every card points at the same panel, player and grid, so BtnBack
// of any card leaves whichever video plays.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/framework/model/common/LoadVideoUrl.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class MathClassVideoItem : public engine::Component {
 public:
  static constexpr const char* COVER_FOLDER = "/VideoPlayer/PreschoolClass/ShuXue/KanYiKan/Image/";
  static constexpr const char* VIDEO_FOLDER = "/VideoPlayer/PreschoolClass/ShuXue/KanYiKan/Video/";

  engine::Handle<::LoadTextureUrl> TextureUrl;
  engine::Handle<::LoadVideoUrl> VideoUrl;
  engine::Handle<engine::GameObject> VideoPanel;
  engine::Handle<engine::GameObject> RasterCanvas;
  engine::Handle<engine::GameObject> MathClass;
  // The lesson's name under its cover and over the playing video (both optional).
  engine::Handle<engine::Text> NameText;
  engine::Handle<engine::Text> VideoTitle;

  void InitItem(std::string name);
  void ClearTexture();
  void BtnPlayVideo();
  void BtnBack();

  const std::string& Name() const { return _name; }
  const AbsentString& CoverImg() const { return _coverImg; }

  static std::string CoverUrl(const std::string& name);
  static std::string VideoAddress(const std::string& name);

 private:
  std::string _name;
  AbsentString _coverImg;
};
