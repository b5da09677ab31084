/*
 * Shows a dot's state by scaling its two pictures in opposite directions. Selected and Unselected
 * first stop running tweens, then grow one picture to 1 and shrink the other to 0 over the same
 * duration. Click passes refItem to the carousel, which answers by calling these two on its dots.
 */
#include "app/framework/model/other/TipNode.h"

#include "app/framework/model/other/ImageSwiper.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(TipNode) {
  t.Field("selImg", &TipNode::selImg);
  t.Field("unselImg", &TipNode::unselImg);
  t.Field("refItem", &TipNode::refItem);
  t.Field("imageSwiper", &TipNode::imageSwiper);
  t.Handler("Click", &TipNode::Click);
  t.Handler("Selected", &TipNode::Selected);
  t.Handler("Unselected", &TipNode::Unselected);
}

namespace {

bool AtScaleOne(const engine::GameObject& g) {
  // The rect's z scale is always 1; compare the two that exist.
  float dx = g.Rect.LocalScale.x - 1, dy = g.Rect.LocalScale.y - 1;
  // Compares the squared distance, so scales within about 0.00001 of 1 count as full size and need
  // no tween.
  return dx * dx + dy * dy < 1e-10f;
}

// Shrinks the picture to 0 and hides it when that ends.
void ShrinkAndHide(engine::GameObject* g, float d) {
  if (!g) return;
  // The handle lets the completion find out whether the picture still exists by then.
  engine::Handle<engine::GameObject> h(g);
  engine::Tween::Scale(g, 0.0f, d).OnComplete([h] {
    if (engine::GameObject* o = h.Get()) o->SetActive(false);
  });
}

}  // namespace

float TipNode::Duration() const {
  if (const ImageSwiper* s = imageSwiper.Get()) return s->swipeTime;
  return 0.4f;
}

// Runs before a state change so that an unfinished shrink or growth does not compete with the new
// one.
void TipNode::StopAnimations() {
  if (engine::GameObject* s = selImg.Get()) engine::Tween::Kill(s);
  if (engine::GameObject* u = unselImg.Get()) engine::Tween::Kill(u);
}

void TipNode::Click() {
  if (ImageSwiper* s = imageSwiper.Get()) s->ClickTips(refItem.Get());
}

void TipNode::Selected() {
  StopAnimations();
  float d = Duration();
  if (engine::GameObject* s = selImg.Get()) {
    if (!AtScaleOne(*s)) engine::Tween::Scale(s, 1.0f, d);
    s->SetActive(true);
  }
  ShrinkAndHide(unselImg.Get(), d);
}

void TipNode::Unselected() {
  StopAnimations();
  float d = Duration();
  ShrinkAndHide(selImg.Get(), d);
  if (engine::GameObject* u = unselImg.Get()) {
    u->SetActive(true);
    if (!AtScaleOne(*u)) engine::Tween::Scale(u, 1.0f, d);
  }
}
