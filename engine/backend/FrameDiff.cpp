#include "engine/backend/FrameDiff.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Renderer.h"
#include "engine/ui/ClipProvider.h"

namespace engine {
namespace {

bool SameQuad(const DrawQuad& a, const DrawQuad& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a.Corners[i] == b.Corners[i]) || !(a.UV[i] == b.UV[i])) return false;
  return a.Tint == b.Tint;
}

bool SameText(const DrawText& a, const DrawText& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a.Corners[i] == b.Corners[i])) return false;
  return a.Text == b.Text && a.FontSize == b.FontSize && a.Scale == b.Scale &&
         a.TextColor == b.TextColor && a.Alignment == b.Alignment && a.Size == b.Size &&
         a.RichText == b.RichText && a.Wrap == b.Wrap && a.LineSpacing == b.LineSpacing &&
         a.OutlineWidth == b.OutlineWidth && a.OutlineColor == b.OutlineColor;
}

Rect QuadBounds(const DrawQuad& q) {
  float minX = q.Corners[0].x, maxX = minX, minY = q.Corners[0].y, maxY = minY;
  for (const Vec2& c : q.Corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool Empty(const Rect& r) {
  return !(r.width > 0) || !(r.height > 0);
}

Rect Union(const Rect& a, const Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

// Adds `r` to the regions, merging it with every region it touches; past kMaxAreas regions all
// become one (each region costs a pass over the list).
constexpr size_t kMaxAreas = 8;
void AddArea(std::vector<Rect>& areas, Rect r) {
  if (Empty(r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size(); ++i)
      if (Overlap(areas[i], r)) {
        r = Union(r, areas[i]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  areas.push_back(r);
  if (areas.size() > kMaxAreas) {
    Rect all;
    for (const Rect& a : areas) all = Union(all, a);
    areas.assign(1, all);
  }
}

bool IsClip(const DrawCommand& c) {
  return std::holds_alternative<PushClip>(c) || std::holds_alternative<PopClip>(c);
}

// The pixels a command may touch, within the clips open before it.
Rect Touched(const DrawCommand& c, const Rect& clip, const FrameDiff::TextBounds& textBounds) {
  Rect r;
  if (auto* q = std::get_if<DrawQuad>(&c))
    r = QuadBounds(*q);
  else if (auto* t = std::get_if<DrawText>(&c))
    r = textBounds ? textBounds(*t) : Rect{};
  if (Empty(r)) return {};
  // Edges snap to whole pixels and filtering reaches the next one: a pixel of margin each side.
  r = {std::floor(r.x) - 1, std::floor(r.y) - 1, std::ceil(r.width) + 3, std::ceil(r.height) + 3};
  return ClipProvider::Intersect(r, clip);
}

// The clip open at each command of `list` (the screen where none is).
std::vector<Rect> ClipsOf(const DrawList& list, const Rect& screen) {
  std::vector<Rect> out;
  out.reserve(list.Commands.size());
  std::vector<Rect> stack{screen};
  for (const DrawCommand& c : list.Commands) {
    out.push_back(stack.back());
    if (auto* p = std::get_if<PushClip>(&c))
      stack.push_back(ClipProvider::Intersect(stack.back(), p->ScreenRect));
    else if (std::holds_alternative<PopClip>(c) && stack.size() > 1)
      stack.pop_back();
  }
  return out;
}

}  // namespace

FrameDiff::Seen FrameDiff::SeenOf(const DrawCommand& c) {
  auto* q = std::get_if<DrawQuad>(&c);
  if (!q) return {};
  const Texture* t = q->Tex.Get();
  return t ? Seen{t->Id(), t->Version()} : Seen{};
}

bool FrameDiff::SameAt(const DrawCommand& now, size_t i) const {
  const DrawCommand& old = _last.Commands[i];
  if (now.index() != old.index()) return false;
  if (auto* q = std::get_if<DrawQuad>(&now)) {
    Seen s = SeenOf(now);
    return s.TextureId == _seen[i].TextureId && s.Version == _seen[i].Version &&
           SameQuad(*q, std::get<DrawQuad>(old));
  }
  if (auto* t = std::get_if<DrawText>(&now)) return SameText(*t, std::get<DrawText>(old));
  if (auto* p = std::get_if<PushClip>(&now)) return p->ScreenRect == std::get<PushClip>(old).ScreenRect;
  return true;  // PopClip
}

FrameChange FrameDiff::Compare(const DrawList& now, Rect screen, const TextBounds& textBounds,
                               float wholeShare) const {
  if (!_valid) return {};
  const size_t n = now.Commands.size(), m = _last.Commands.size();
  size_t head = 0;
  while (head < n && head < m && SameAt(now.Commands[head], head)) ++head;
  if (head == n && head == m) return {FrameChange::Kind::None, {}, {}};
  size_t tail = 0;
  while (tail < n - head && tail < m - head &&
         SameAt(now.Commands[n - 1 - tail], m - 1 - tail))
    ++tail;
  std::vector<Rect> clips = ClipsOf(now, screen);
  std::vector<Rect> areas;
  if (n == m) {
    // The same number of commands: compare them pair by pair, so that two changes far apart (a
    // tween at the top, a GIF at the bottom) do not take everything between them along. While
    // every clip command equals its pair, both lists have the same clip open at every index.
    for (size_t i = head; i < n - tail; ++i) {
      if (SameAt(now.Commands[i], i)) continue;
      if (IsClip(now.Commands[i]) || IsClip(_last.Commands[i])) return {};
      AddArea(areas, Touched(now.Commands[i], clips[i], textBounds));
      AddArea(areas, Touched(_last.Commands[i], clips[i], textBounds));
    }
  } else {
    // Commands came or went: the run between the common start and the common end changed. A
    // clip that came, went or moved changes what every later command shows.
    for (size_t i = head; i < n - tail; ++i)
      if (IsClip(now.Commands[i])) return {};
    for (size_t i = head; i < m - tail; ++i)
      if (IsClip(_last.Commands[i])) return {};
    // Within the run no clip opens or closes, so both lists have the run's first clip open.
    Rect clip = head < clips.size() ? clips[head] : screen;
    for (size_t i = head; i < n - tail; ++i)
      AddArea(areas, Touched(now.Commands[i], clip, textBounds));
    for (size_t i = head; i < m - tail; ++i)
      AddArea(areas, Touched(_last.Commands[i], clip, textBounds));
  }
  FrameChange change{FrameChange::Kind::Region, {}, {}};
  float drawn = 0;
  for (const Rect& a : areas) {
    Rect r = ClipProvider::Intersect(a, screen);
    if (Empty(r)) continue;
    change.Areas.push_back(r);
    change.Area = Union(change.Area, r);
    drawn += r.width * r.height;
  }
  if (change.Areas.empty()) return {FrameChange::Kind::None, {}, {}};
  if (drawn > wholeShare * screen.width * screen.height) return {};
  return change;
}

FrameChange FrameDiff::Draw(Renderer& renderer, const DrawList& now, Color background,
                            bool partial) {
  if (renderer.DrawSerial() != _serial || !(background == _background)) _valid = false;
  FrameChange change =
      Compare(now, renderer.ScreenArea(), [&](const DrawText& t) { return renderer.TextBounds(t); });
  if (change.What == FrameChange::Kind::None) return change;
  if (change.What == FrameChange::Kind::Region && !partial) change = {};
  if (change.What == FrameChange::Kind::Region)
    for (const Rect& area : change.Areas) renderer.Draw(now, background, &area);
  else
    renderer.Draw(now, background);
  Remember(now);
  _background = background;
  _serial = renderer.DrawSerial();
  return change;
}

void FrameDiff::Remember(const DrawList& now) {
  _last.Commands = now.Commands;
  _seen.clear();
  _seen.reserve(now.Commands.size());
  for (const DrawCommand& c : now.Commands) _seen.push_back(SeenOf(c));
  _valid = true;
}

}  // namespace engine
