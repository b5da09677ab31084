// SSGameManagerVR: the strabismus test for a phone in a headset viewer, on a landscape screen
// split into two eye views (SSEyeView). Same phases, choices, layout and grading as
// SSGameManager; each sequence starts with the placing clip and a 12-second countdown in both
// views, then shows its stimulus in the tested eye's view only. The views stay so while the
// choice panels are open. The result record is not written on leaving the result page.
#pragma once
#include "app/vision/StrabismusSelfTest/SSEyeView.h"
#include "app/vision/StrabismusSelfTest/SSGameManager.h"

class SSGameManagerVR : public SSGameManager {
 public:
  engine::Handle<SSEyeView> LCamera;
  engine::Handle<SSEyeView> RCamera;
  engine::SpriteRef Xuanzhong;                 // the lit point
  engine::SpriteRef WeiXunZhong;               // every other point
  std::vector<engine::SpriteRef> DaoJiShiing;  // "start" and "12" to "1", by file name

  engine::SpriteRef PlayDaoJiShi(const std::string& name) const;
  void SetLineRun(int num);
  // Both views' masks: 1 shows, 0 hides.
  void SetViews(int left, int right);

 protected:
  bool HeadMounted() const override { return true; }
  void ApplyStep(const SSStep& step) override;
  SSPointLayout Layout() const override;
  int PlacePoints(const std::vector<engine::Vec2>& points) override;
  void ShowLevelGame() override;
  void OnLevelGameOpened() override;
  void OnDegreeChoiceOpened() override;
  void WriteResult() override {}

 private:
  void ForViews(const std::function<void(SSEyeView&)>& f) const;
  void ShowSprite(const engine::SpriteRef& sprite) const;
  void LightPoint(int num) const;
};
