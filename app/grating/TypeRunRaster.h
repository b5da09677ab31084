// TypeRunRaster: shows one grating on the grating canvas and moves it. InitSet takes a grating
// (or, absent, restarts the current one); StartInit hides the three display rects (0 scrolling,
// 1 rotating, 2 picture switch), sets up the one the grating's name and motion choose (see
// RasterPlan), asks the canvas's RasterManager for its pictures and plays the rect's animator
// state. Every frame it lets the scale breathe, or scrolls or turns the pattern.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/grating/RasterPlan.h"
#include "app/grating/RasterTypeConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class RasterManager;

class TypeRunRaster : public engine::Component {
 public:
  engine::Handle<RasterManager> Manager;
  std::vector<engine::Handle<engine::Image>> ImagePosteriors;
  engine::Handle<engine::Canvas> RasterCanvas;  // its ReferencePixelsPerUnit is the scale value
  engine::Handle<engine::GameObject> RasterRect;
  std::vector<engine::Handle<engine::GameObject>> TypeTransform;

  void InitSet(const std::optional<OldRaster>& oldRaster);
  void StartInit();
  // Shows the display rect in use and plays `state` at the grating's animation rate.
  void PlayAnimation(const std::string& state);
  // Alpha of every image of ImagePosteriors, colours kept.
  void SetColorA(float a);

  void OnUpdate() override;

  const RasterPlan& Plan() const { return _plan; }
  const std::string& TextureName() const { return _textureName; }
  engine::GameObject* TrageRect() const { return _trageRect.Get(); }
  bool IsPictureswitch() const { return _isPictureswitch; }
  bool IsBGTypeId() const { return _isBGTypeId; }

 private:
  engine::Image* RectImage(engine::GameObject* rect, int child) const;
  void RequestPicture(engine::Image* image, const std::string& name);
  // The rotating square's side: k times the canvas width, followed when the canvas resizes.
  void SizeRotatingRect();
  engine::Vec2 CanvasSize() const;

  engine::Handle<engine::Animator> _switchAnimator;
  std::string _textureName = "oblique_blackandwhite";
  int _bGTypeId = 0;
  float _bGSpeed = 100;
  float _canvasScalerSpeed = -1;
  engine::Handle<engine::GameObject> _trageRect;
  bool _isPictureswitch = false;
  bool _isBGTypeId = false;
  float _rotateSide = 1.2f;
  RasterPlan _plan;
};
