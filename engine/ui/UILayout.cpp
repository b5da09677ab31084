/*
 * Lays out each active root object that has a Canvas, once per Layout stage. A first pass,
 * children before parents, lets controllers set their own object; a second, parents before
 * children, turns anchors, offsets and pivots into rects, transforms and screen corners.
 * LayoutChildren runs after an object's own rect is known and before its children are computed, so
 * what it sets on them counts in the same frame.
 */
#include "engine/ui/UILayout.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

const bool registered = [] {
  Engine::RegisterSystem(typeid(UILayout), [](Engine&) { return std::make_unique<UILayout>(); });
  return true;
}();

// Children go first, so a parent's controller can rely on what theirs have already set.
void LayoutSelfPass(GameObject& obj) {
  for (GameObject* c : obj.Children())
    if (c->ActiveSelf()) LayoutSelfPass(*c);
  for (auto& comp : obj.AllComponents())
    if (auto* lc = dynamic_cast<LayoutController*>(comp.get()); lc && comp->IsActiveAndEnabled())
      lc->LayoutSelf(obj);
}

// Needs LocalRect and LocalToCanvas to be set already. Corners run from the local minimum up the
// left side, across the top and down the right.
void Finish(RectTransform& r, const Affine& canvasToScreen) {
  r.LocalToScreen = canvasToScreen * r.LocalToCanvas;
  const Rect& lr = r.LocalRect;
  r.WorldCorners[0] = r.LocalToScreen.Apply({lr.x, lr.y});
  r.WorldCorners[1] = r.LocalToScreen.Apply({lr.x, lr.y + lr.height});
  r.WorldCorners[2] = r.LocalToScreen.Apply({lr.x + lr.width, lr.y + lr.height});
  r.WorldCorners[3] = r.LocalToScreen.Apply({lr.x + lr.width, lr.y});
  r.Laid = true;
}

// Holds for the canvas being laid out; LayoutCanvas sets it before LayoutObject reads it.
Affine g_canvasToScreen;

}  // namespace

void UILayout::OnFrame(Stage stage) {
  if (stage == Stage::Layout) LayoutAll();
}

void UILayout::LayoutAll() {
  Engine* e = Engine::Current();
  if (!e) return;
  float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
  for (Scene* s : e->LoadedScenes())
    for (GameObject* root : s->Roots())
      if (root->ActiveInHierarchy())
        if (Canvas* c = root->GetComponent<Canvas>()) LayoutCanvas(*root, *c, sw, sh);
}

void UILayout::LayoutCanvas(GameObject& root, Canvas& canvas, float sw, float sh) {
  float scale = canvas.ScaleFactorFor(sw, sh);
  // Canvas units, not pixels: a 1920 by 1080 screen at scale 2 gives 960 by 540.
  Vec2 size{sw / scale, sh / scale};
  canvas.SetLaidOut(scale, size);
  LayoutSelfPass(root);
  RectTransform& r = root.Rect;
  r.LocalRect = {-size.x / 2, -size.y / 2, size.x, size.y};
  r.LocalToCanvas = Affine::Translate(size * 0.5f);
  r.CanvasScale = scale;
  // Flips y, since canvas y grows upwards and screen y downwards: with scale 2 and height 1080,
  // canvas y 0 maps to 1080 and 540 to 0.
  g_canvasToScreen = Affine{scale, 0, 0, -scale, 0, sh};
  Finish(r, g_canvasToScreen);
  for (auto& comp : root.AllComponents())
    if (auto* lc = dynamic_cast<LayoutController*>(comp.get()); lc && comp->IsActiveAndEnabled())
      lc->LayoutChildren(root);
  for (GameObject* c : root.Children())
    if (c->ActiveSelf()) LayoutObject(*c, r);
}

void UILayout::LayoutObject(GameObject& obj, const RectTransform& parent) {
  RectTransform& r = obj.Rect;
  const Rect& pr = parent.LocalRect;
  Vec2 pmin = pr.Min(), psize{pr.width, pr.height};
  // Anchors are fractions of the parent's rect. For a parent from x -100 with width 200, anchors
  // 0.25 and 0.75 give -50 and 50; offsets 10 and -10 then make the object run from -40 to 40.
  Vec2 amin = pmin + psize.Scale(r.AnchorMin), amax = pmin + psize.Scale(r.AnchorMax);
  Vec2 min = amin + r.OffsetMin(), max = amax + r.OffsetMax();
  Vec2 size = max - min;
  Vec2 pivotPos = min + size.Scale(r.Pivot);
  // The pivot is the local origin, so rotation and scale act around it.
  r.LocalRect = {-r.Pivot.x * size.x, -r.Pivot.y * size.y, size.x, size.y};
  // The rightmost factor applies first: scale, then rotation, then the move to the pivot's place
  // in the parent.
  Affine toParent =
      Affine::Translate(pivotPos) * Affine::Rotate(r.LocalRotation) * Affine::Scale(r.LocalScale);
  r.LocalToCanvas = parent.LocalToCanvas * toParent;
  r.CanvasScale = parent.CanvasScale;
  Finish(r, g_canvasToScreen);
  for (auto& comp : obj.AllComponents())
    if (auto* lc = dynamic_cast<LayoutController*>(comp.get()); lc && comp->IsActiveAndEnabled())
      lc->LayoutChildren(obj);
  for (GameObject* c : obj.Children())
    if (c->ActiveSelf()) LayoutObject(*c, r);
}

}  // namespace engine
