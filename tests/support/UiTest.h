// UiTest: a fixture for interface tests: the app fixture without a server or renderer, a
// screen of a chosen size, canvases and rects built in code, frames of 1/60 s, and pointers
// injected through the real input path (screen pixels, origin top-left; mouse id -1).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"
#include "tests/support/AppFixture.h"

namespace uitest {

class UiTest : public lumi::testing::AppFixture {
 protected:
  UiTest() : AppFixture(lumi::testing::AppOptions{false, "", {}, false}) {}
  void SetUp() override {
    AppFixture::SetUp();
    engine::Screen::SetResolution(1100, 1624);
  }
  void TearDown() override {
    AppFixture::TearDown();
    engine::Screen::Reset();
    engine::Time::SetTimeScale(1);
  }

  engine::Engine& E() { return engine; }

  // A root canvas (reference resolution, match) filling the screen.
  engine::GameObject* MakeCanvas(engine::Vec2 reference = {1100, 1624}, float match = 0,
                                 int sortOrder = 0) {
    engine::GameObject* g = engine.CreateObject("Canvas");
    auto* c = g->AddComponent<engine::Canvas>();
    c->ReferenceResolution = reference;
    c->MatchWidthOrHeight = match;
    c->SortOrder = sortOrder;
    return g;
  }

  // A rect under `parent` with the given anchors (min = max for a fixed size), pivot,
  // anchored position and size delta.
  engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                               engine::Vec2 position = {0, 0}, engine::Vec2 size = {100, 100},
                               engine::Vec2 anchorMin = {0.5f, 0.5f},
                               engine::Vec2 anchorMax = {0.5f, 0.5f},
                               engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* g = engine.CreateObject(name, parent);
    g->Rect.AnchorMin = anchorMin;
    g->Rect.AnchorMax = anchorMax;
    g->Rect.Pivot = pivot;
    g->Rect.AnchoredPosition = position;
    g->Rect.SizeDelta = size;
    return g;
  }

  void Layout() { engine::UILayout::LayoutAll(); }
  void Frames(int n = 1) { AppFixture::Frames(n); }

  void Pointer(engine::PointerPhase phase, engine::Vec2 p, int id = -1) {
    engine::Input::PushPointer({id, phase, p});
    Frames(1);
  }
  void Press(engine::Vec2 p, int id = -1) { Pointer(engine::PointerPhase::Began, p, id); }
  void MoveTo(engine::Vec2 p, int id = -1) { Pointer(engine::PointerPhase::Moved, p, id); }
  void Release(engine::Vec2 p, int id = -1) { Pointer(engine::PointerPhase::Ended, p, id); }
  void Tap(engine::Vec2 p, int id = -1) {
    Press(p, id);
    Release(p, id);
  }
  void Tap(engine::GameObject* g) {
    Layout();
    Tap(g->Rect.ScreenCenter());
  }
  // Press at `from`, move in `steps` frames by (dx, dy), release there.
  void Drag(engine::Vec2 from, engine::Vec2 by, int steps = 10, int id = -1) {
    Press(from, id);
    for (int i = 1; i <= steps; ++i) MoveTo(from + by * (static_cast<float>(i) / steps), id);
    Release(from + by, id);
  }
};

}  // namespace uitest
