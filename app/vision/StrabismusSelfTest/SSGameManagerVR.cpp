/*
 * Presents the test in two eye views by overriding the base class's hooks. Each step first sets
 * which views are visible, then whether they show points or a picture, and then the sprites.
 * Content goes to both views alike, so the masks alone decide which eye sees it. Points are images
 * that swap between a lit and an unlit sprite, in place of the base class's toggles.
 */
#include "app/vision/StrabismusSelfTest/SSGameManagerVR.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/tools/StringUtility.h"
#include "app/vision/StrabismusSelfTest/SSScreenSpace.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SSGameManagerVR) {
  t.Base<SSGameManager>();
  t.Field("LCamera", &SSGameManagerVR::LCamera);
  t.Field("RCamera", &SSGameManagerVR::RCamera);
  t.Field("Xuanzhong", &SSGameManagerVR::Xuanzhong);
  t.Field("WeiXunZhong", &SSGameManagerVR::WeiXunZhong);
  t.Field("DaoJiShiing", &SSGameManagerVR::DaoJiShiing);
}

// A view that is not assigned is skipped, so the callers need no null checks for the views.
void SSGameManagerVR::ForViews(const std::function<void(SSEyeView&)>& f) const {
  for (const auto* h : {&LCamera, &RCamera})
    if (SSEyeView* v = h->Get()) f(*v);
}

void SSGameManagerVR::SetViews(int left, int right) {
  if (SSEyeView* v = LCamera.Get()) v->SetCullingMask(left);
  if (SSEyeView* v = RCamera.Get()) v->SetCullingMask(right);
}

// Matches the whole stem, so "1" does not find "12". Null when no sprite has the name, and
// ApplyStep passes that null on to the images.
engine::SpriteRef SSGameManagerVR::PlayDaoJiShi(const std::string& name) const {
  for (const engine::SpriteRef& s : DaoJiShiing)
    if (s && std::filesystem::path(s->Name).stem().string() == name) return s;
  return nullptr;
}

void SSGameManagerVR::ShowSprite(const engine::SpriteRef& sprite) const {
  ForViews([&](SSEyeView& v) {
    if (engine::Image* img = v.TimerRenderer.Get()) img->SetSprite(sprite);
  });
}

// Sets the sprite of every point, so lighting one puts out the one before it. A number outside the
// list leaves all of them unlit.
void SSGameManagerVR::LightPoint(int num) const {
  ForViews([&](SSEyeView& v) {
    for (size_t k = 0; k < v.LevelToggles.size(); ++k)
      if (engine::Image* img = v.LevelToggles[k].Get())
        img->SetSprite(static_cast<int>(k) == num ? Xuanzhong : WeiXunZhong);
  });
}

void SSGameManagerVR::SetLineRun(int num) {
  PlaySoundClip(SSSequence::StepClip(num));
  LightPoint(num);
}

void SSGameManagerVR::ApplyStep(const SSStep& step) {
  switch (step.Views) {
    case SSViews::Both:
      SetViews(1, 1);
      break;
    case SSViews::LeftOnly:
      SetViews(1, 0);
      break;
    case SSViews::RightOnly:
      SetViews(0, 1);
      break;
    case SSViews::Keep:
      break;
  }
  // A step meant for the tested eye alone that names no side leaves the masks as they were, and
  // the eye number is logged.
  if (step.TestedEyeOnly && step.Views == SSViews::Keep)
    engine::Log::Warning(UtilityTool::StringUtility::Format("Eye数据出错:{0}", _eyeNum));
  // Without a value the views keep what they show. True swaps the picture for the points and
  // shrinks them to 0.4; false brings the picture back.
  if (step.Points.has_value()) {
    bool points = *step.Points;
    ForViews([&](SSEyeView& v) {
      if (engine::Image* img = v.TimerRenderer.Get()) img->Owner()->SetActive(!points);
      if (engine::GameObject* obj = v.LevelToggleObg.Get()) {
        obj->SetActive(points);
        if (points) obj->Rect.LocalScale = {0.4f, 0.4f};
      }
    });
  }
  if (!step.Countdown.empty()) ShowSprite(PlayDaoJiShi(step.Countdown));
  // Set after the countdown and on the same image, so the picture wins if a step names both.
  if (step.Picture >= 0 && step.Picture < static_cast<int>(TimeMangerList.size()))
    ShowSprite(TimeMangerList[static_cast<size_t>(step.Picture)]);
  // The plan names the step's clips (point 0's among them), so the point is lit without
  // SetLineRun, which would play its clip once more.
  if (step.LitPoint >= 0) LightPoint(step.LitPoint);
}

SSPointLayout SSGameManagerVR::Layout() const {
  // Both views have the same size and anchors: the left one's stand for both.
  SSPointLayout layout;
  const SSEyeView* v = LCamera.Get();
  if (v)
    for (size_t i = 0; i < layout.LevelPos.size() && i < v->LevelPos.size(); ++i)
      layout.LevelPos[i] = SSScreenSpace::PositionInParent(v->LevelPos[i].Get());
  layout.PointSize = SSScreenSpace::SizeOf(v ? v->ImageLevelSize.Get() : nullptr);
  layout.PosDuan = PosDuan;
  layout.BianDuan = BianDuan;
  layout.QuBianDuan = QuBianDuan;
  return layout;
}

int SSGameManagerVR::PlacePoints(const std::vector<engine::Vec2>& points) {
  // Starts at the number of points and shrinks to the shortest view: 13 points with views of 13
  // and 12 images return 12.
  size_t placed = points.size();
  ForViews([&](SSEyeView& v) {
    placed = std::min(placed, v.LevelToggles.size());
    for (size_t k = 0; k < points.size() && k < v.LevelToggles.size(); ++k)
      if (engine::Image* img = v.LevelToggles[k].Get()) {
        SSScreenSpace::PlaceInParent(img->Owner(), points[k]);
        img->SetSprite(WeiXunZhong);
      }
  });
  // With no view the loop above never lowers the count, which would report points that were not
  // placed.
  if (!LCamera && !RCamera) placed = 0;
  return static_cast<int>(placed);
}

void SSGameManagerVR::OnLevelGameOpened() {
  ForViews([](SSEyeView& v) {
    if (engine::GameObject* obj = v.LevelToggleObg.Get()) {
      // Undoes the 0.4 scale that ApplyStep sets when the points are shown.
      obj->Rect.LocalScale = {1, 1};
      obj->SetActive(false);
    }
  });
}

// Leaves out the base class's 0.95 scale.
void SSGameManagerVR::ShowLevelGame() {
  if (engine::GameObject* g = LevelGame.Get()) g->SetActive(true);
  if (engine::GameObject* g = EyelLevel.Get()) g->SetActive(false);
}

// Hides the points once the sequence is over, so they do not stay in view behind the choice panel.
void SSGameManagerVR::OnDegreeChoiceOpened() {
  ForViews([](SSEyeView& v) {
    if (engine::GameObject* obj = v.LevelToggleObg.Get()) obj->SetActive(false);
  });
}
