/*
 * Redraws the other graphics of the same object in one effect colour, shifted by a distance.
 * Source collects their commands in a fresh list, ScreenOffset turns the distance into screen
 * units, and AppendCopy adds recoloured copies to the caller's list. Shadow makes one copy and
 * Outline four, one per diagonal.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(Shadow) {
  t.Base<Graphic>();
  t.Field("EffectDistance", &Shadow::EffectDistance);
  t.Field("UseGraphicAlpha", &Shadow::UseGraphicAlpha);
}
LUMI_COMPONENT(Outline) {
  t.Base<Shadow>();
}

DrawList Shadow::Source() const {
  DrawList out;
  if (!Owner()) return out;
  for (auto& c : Owner()->AllComponents()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    // Effects skip each other and themselves; calling Draw on this very component would recurse
    // without end.
    if (!g || !g->IsActiveAndEnabled() || dynamic_cast<Shadow*>(g)) continue;
    g->Draw(out);
  }
  return out;
}

Vec2 Shadow::ScreenOffset(Vec2 d) const {
  float s = Owner() ? Owner()->Rect.CanvasScale : 1;
  // At scale 2, the distance (4, -4) becomes (8, 8), right and down.
  return {d.x * s, -d.y * s};  // screen y grows downwards
}

void Shadow::AppendCopy(const DrawList& source, Vec2 off, DrawList& list) const {
  Color effect = EffectiveColor();
  for (const DrawCommand& cmd : source.Commands) {
    if (const auto* q = std::get_if<DrawQuad>(&cmd)) {
      DrawQuad c = *q;
      for (Vec2& p : c.Corners) p = p + off;
      // Effect alpha 0.5 over a quad of alpha 0.8 gives 0.4, so a fading graphic takes its shadow
      // along.
      c.Tint = {effect.r, effect.g, effect.b, effect.a * (UseGraphicAlpha ? q->Tint.a : 1)};
      list.Commands.emplace_back(std::move(c));
    } else if (const auto* t = std::get_if<DrawText>(&cmd)) {
      DrawText c = *t;
      for (Vec2& p : c.Corners) p = p + off;
      c.TextColor = {effect.r, effect.g, effect.b,
                     effect.a * (UseGraphicAlpha ? t->TextColor.a : 1)};
      c.RichText = false;  // colour tags would paint the shadow in their colours
      list.Commands.emplace_back(std::move(c));
    }
  }
}

void Shadow::Draw(DrawList& list) {
  if (!Owner() || !Owner()->Rect.Laid) return;
  AppendCopy(Source(), ScreenOffset(EffectDistance), list);
}

void Outline::Draw(DrawList& list) {
  if (!Owner() || !Owner()->Rect.Laid) return;
  DrawList source = Source();
  Vec2 d = EffectDistance;
  for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
    AppendCopy(source, ScreenOffset(o), list);
}

}  // namespace engine
