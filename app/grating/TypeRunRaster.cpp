/*
 * Puts a grating plan on the scene and keeps it moving. Set-up stores the name, motion and speed,
 * has the plan worked out, then sets the canvas scale, requests the pictures and shows the chosen
 * rect. Two flags raised at the end of set-up tell the frame update whether to breathe, to scroll
 * or turn, or to do nothing. The update relies on the rect, speed and rate that set-up left
 * behind, so changes to the grating have to go through set-up.
 */
#include "app/grating/TypeRunRaster.h"

#include <cmath>

#include "app/grating/RasterAllManager.h"
#include "app/grating/RasterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TypeRunRaster) {
  t.Field("Manager", &TypeRunRaster::Manager);
  t.Field("ImagePosteriors", &TypeRunRaster::ImagePosteriors);
  t.Field("RasterCanvas", &TypeRunRaster::RasterCanvas);
  t.Field("RasterRect", &TypeRunRaster::RasterRect);
  t.Field("TypeTransform", &TypeRunRaster::TypeTransform);
  t.Handler("StartInit", &TypeRunRaster::StartInit);
  t.Handler("SetColorA", &TypeRunRaster::SetColorA);
}

void TypeRunRaster::InitSet(const std::optional<OldRaster>& oldRaster) {
  if (oldRaster) {
    _textureName = oldRaster->RasterName;
    _bGTypeId = static_cast<int>(oldRaster->Type);
    _bGSpeed = oldRaster->Speed;
  }
  StartInit();
}

void TypeRunRaster::StartInit() {
  // Both flags drop first and rise again only on the last lines, so an early return below leaves a
  // canvas that the frame update does not touch.
  _isPictureswitch = false;
  _isBGTypeId = false;
  if (Owner()) Owner()->SetActive(true);
  for (auto& rect : TypeTransform)
    if (rect) rect->SetActive(false);
  _trageRect.Reset();

  _plan = RasterPlan::Make(_textureName, _bGTypeId, _bGSpeed, [](const std::string& base) {
    return RasterAllManager::GetInstance().NameFindOutergBallRaster(base);
  });
  _textureName = _plan.TextureName;
  // The motion fits no rect, for example ColorFlashing without a switch prefix: all rects stay
  // hidden and the canvas scale stays as it was.
  if (_plan.Rect == RasterPlan::NoRect) return;
  if (static_cast<size_t>(_plan.Rect) >= TypeTransform.size() || !TypeTransform[_plan.Rect]) {
    engine::Log::Error("grating canvas: display rect " + std::to_string(_plan.Rect) +
                       " is not set");
    return;
  }
  engine::GameObject* rect = TypeTransform[_plan.Rect].Get();
  _trageRect.Reset(rect);
  // Set here as well as in OnUpdate so the first picture already has its scale. Both use the time
  // since start, so breathing goes on from this value without a jump.
  if (RasterCanvas)
    RasterCanvas->ReferencePixelsPerUnit =
        _plan.Breathing
            ? RasterPlan::BreathingScale(engine::Time::TimeSinceStart(), _plan.BreathingRate)
            : _plan.Scale;

  if (_plan.Rect == RasterPlan::ScrollRect) {
    rect->SetActive(true);
    RequestPicture(RectImage(rect, -1), _plan.Pictures.front());
    // Clears the distance an earlier grating scrolled, as OnUpdate only adds to the offsets.
    rect->Rect.SetOffsetMin({0, 0});
    rect->Rect.SetOffsetMax({0, 0});
    // Mirrored so that the corner the tiles start from leads the motion.
    switch (static_cast<SportsType>(_bGTypeId)) {
      case SportsType::Up:
        rect->Rect.LocalScale = {1, -1};
        break;
      case SportsType::Right:
        rect->Rect.LocalScale = {-1, 1};
        break;
      default:
        rect->Rect.LocalScale = {1, 1};
        break;
    }
  } else {
    if (_plan.Rect == RasterPlan::RotateRect) {
      // Drawn once per set-up and kept, so the square holds its proportion to the canvas while
      // OnUpdate sizes it again each frame.
      _rotateSide = engine::Random::Range(1.2f, 1.5f);
      SizeRotatingRect();
    }
    for (size_t i = 0; i < _plan.Pictures.size(); ++i)
      RequestPicture(RectImage(rect, static_cast<int>(i)), _plan.Pictures[i]);
    PlayAnimation(_plan.State);
  }
  _isPictureswitch = _plan.Breathing;
  if (_plan.Breathing) _canvasScalerSpeed = _plan.BreathingRate;
  _isBGTypeId = _plan.Moving;
}

void TypeRunRaster::PlayAnimation(const std::string& state) {
  engine::GameObject* rect = _trageRect.Get();
  if (!rect) return;
  // The rect is shown before the animator is looked up, so one without an animator still displays
  // its pictures, only unanimated.
  rect->SetActive(true);
  _switchAnimator.Reset(rect->GetComponent<engine::Animator>());
  engine::Animator* animator = _switchAnimator.Get();
  if (!animator) {
    engine::Log::Warning("grating canvas: " + rect->Path() + " has no animator");
    return;
  }
  animator->SetSpeed(RasterPlan::AnimationRateFor(_bGSpeed));
  animator->Play(state);
}

void TypeRunRaster::SetColorA(float a) {
  for (auto& image : ImagePosteriors)
    if (image) image->Tint.a = a;
}

engine::Image* TypeRunRaster::RectImage(engine::GameObject* rect, int child) const {
  // A negative child means the rect itself, as the scrolling rect carries its own image.
  engine::GameObject* holder = child < 0 ? rect : rect->Child(child);
  engine::Image* image = holder ? holder->GetComponent<engine::Image>() : nullptr;
  if (!image)
    engine::Log::Error(
        "grating canvas: " + rect->Path() + " has no image " +
        (child < 0 ? std::string("of its own") : "at child " + std::to_string(child)));
  return image;
}

void TypeRunRaster::RequestPicture(engine::Image* image, const std::string& name) {
  // RectImage has already logged the missing image.
  if (!image) return;
  if (RasterManager* m = Manager.Get())
    m->RasterBundleRequest(image, name);
  else
    engine::Log::Error("grating canvas: no RasterManager to load " + name);
}

engine::Vec2 TypeRunRaster::CanvasSize() const {
  if (engine::GameObject* r = RasterRect.Get()) return {r->Rect.Width(), r->Rect.Height()};
  return {0, 0};
}

void TypeRunRaster::SizeRotatingRect() {
  engine::GameObject* rect = TypeTransform.size() > 1 ? TypeTransform[1].Get() : nullptr;
  if (!rect) return;
  // A factor of 1.25 on a canvas 1920 wide gives a side of 2400. A width still 0 gives 0 until a
  // later frame measures it again.
  float side = _rotateSide * CanvasSize().x;
  rect->Rect.SizeDelta = {side, side};
}

void TypeRunRaster::OnUpdate() {
  if (_isPictureswitch) {
    if (RasterCanvas)
      RasterCanvas->ReferencePixelsPerUnit =
          RasterPlan::BreathingScale(engine::Time::TimeSinceStart(), _canvasScalerSpeed);
    // A breathing grating neither scrolls nor turns, so the motion code is skipped.
    return;
  }
  if (!_isBGTypeId || _bGTypeId < 0 || _bGTypeId > static_cast<int>(SportsType::InverseTime))
    return;
  engine::GameObject* rect = _trageRect.Get();
  if (!rect) return;
  float dt = engine::Time::DeltaTime();
  // Scaled by frame time, so the pace does not depend on the frame rate: speed 100 over 0.02
  // seconds gives 4 units, or 200 a second. Each scrolling direction moves just one edge and
  // leaves the opposite one in place.
  float d = 2 * _bGSpeed * dt;
  engine::RectTransform& r = rect->Rect;
  switch (static_cast<SportsType>(_bGTypeId)) {
    case SportsType::Up:
      r.SetOffsetMax(r.OffsetMax() + engine::Vec2{0, d});
      break;
    case SportsType::Down:
      r.SetOffsetMin(r.OffsetMin() - engine::Vec2{0, d});
      break;
    case SportsType::Left:
      r.SetOffsetMin(r.OffsetMin() - engine::Vec2{d, 0});
      break;
    case SportsType::Right:
      r.SetOffsetMax(r.OffsetMax() + engine::Vec2{d, 0});
      break;
    case SportsType::Clockwise:
      // Clockwise lowers the angle. The remainder keeps its sign and stays within 360 either way:
      // at speed 90 and 0.02 seconds, -359 goes to -360.8 and is stored as -0.8.
      r.LocalRotation = std::fmod(r.LocalRotation - _bGSpeed * dt, 360.0f);
      SizeRotatingRect();
      return;
    case SportsType::InverseTime:
      r.LocalRotation = std::fmod(r.LocalRotation + _bGSpeed * dt, 360.0f);
      SizeRotatingRect();
      return;
    default:
      return;
  }
  // On a canvas 1080 high, Up at speed 100 goes back to zero once its top offset reaches 3240,
  // after about 16 seconds. This keeps the rect from growing without end.
  engine::Vec2 size = CanvasSize(), lo = r.OffsetMin(), hi = r.OffsetMax();
  // Before the first layout the canvas has no size to measure against.
  if (size.x > 0 && size.y > 0 &&
      RasterPlan::ScrollNeedsReset(lo.x, lo.y, hi.x, hi.y, size.x, size.y)) {
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
  }
}
