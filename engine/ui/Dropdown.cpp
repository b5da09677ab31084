/*
 * Keeps a chosen index within the options, mirrors it on the caption, and builds a temporary list
 * object on demand. Show creates a separate root with blocker, scrolling panel and one row per
 * option; rows and blocker hold a handle back to the dropdown and call Choose or Hide. Both paths
 * end in Hide, which destroys the whole list, so nothing in it outlives one opening.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// A row of the open list: a click chooses its option.
class DropdownItem : public Component, public PointerClickHandler {
 public:
  Handle<Dropdown> Owner_;
  int Index = 0;
  void OnPointerClick(PointerEventData&) override {
    // The handle is checked because the dropdown may be gone by the time the row is clicked.
    if (Dropdown* d = Owner_.Get()) d->Choose(Index);
  }
};

// The full-screen layer under the list: a click there closes the list.
class DropdownBlocker : public Component, public PointerClickHandler {
 public:
  Handle<Dropdown> Owner_;
  void OnPointerClick(PointerEventData&) override {
    if (Dropdown* d = Owner_.Get()) d->Hide();
  }
};

void Stretch(GameObject* g) {
  g->Rect.AnchorMin = {0, 0};
  g->Rect.AnchorMax = {1, 1};
  g->Rect.SizeDelta = {0, 0};
  g->Rect.AnchoredPosition = {0, 0};
}

// Searches depth first, the object itself before its children, so the earliest Text in tree order
// wins; nullptr when there is none.
engine::Text* FirstText(GameObject* g) {
  if (auto* t = g->GetComponent<engine::Text>()) return t;
  for (GameObject* c : g->Children())
    if (auto* t = FirstText(c)) return t;
  return nullptr;
}

}  // namespace

LUMI_COMPONENT(Dropdown) {
  t.Base<Selectable>();
  t.Field("Options", &Dropdown::Options);
  t.Field("Value", &Dropdown::RawValue);
  t.Field("CaptionText", &Dropdown::CaptionText);
  t.Field("ItemTemplate", &Dropdown::ItemTemplate);
  t.Field("ItemHeight", &Dropdown::ItemHeight);
  t.Field("MaxListHeight", &Dropdown::MaxListHeight);
  t.Field("FontSize", &Dropdown::FontSize);
  t.Field("ListSprite", &Dropdown::ListSprite);
  t.Field("ListColor", &Dropdown::ListColor);
  t.Field("SelectedColor", &Dropdown::SelectedColor);
  t.Field("OnValueChanged", &Dropdown::OnValueChanged);
  t.Handler("SetValue", &Dropdown::SetValue);
  t.Handler("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
  t.Handler("Show", &Dropdown::Show);
  t.Handler("Hide", &Dropdown::Hide);
  t.Handler("Press", &Dropdown::Press);
}

int Dropdown::GetValue() const {
  if (Options.empty()) return 0;
  // Clamps on reading and leaves RawValue as it is: with three options, a stored 7 reads as 2 and
  // a stored -1 as 0.
  return std::clamp(RawValue, 0, static_cast<int>(Options.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
  int before = GetValue();
  RawValue = Options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(Options.size()) - 1);
  RefreshShownValue();
  // Compares with the clamped index from before: a stored 7 among three options already reads as
  // 2, so setting 2 fires nothing. Value and caption are updated first, so listeners see the new
  // state.
  if (notify && RawValue != before) OnValueChanged.Invoke(Value(RawValue));
}

void Dropdown::SetValue(int index) {
  Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
  Set(index, false);
}

void Dropdown::AddOption(std::string option) {
  Options.push_back(std::move(option));
  // The caption may change even though the index does not: the first option added replaces an
  // empty caption.
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  Options.clear();
  // Resets the index without firing OnValueChanged.
  RawValue = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (engine::Text* t = CaptionText.Get())
    t->SetText(Options.empty() ? std::string() : Options[static_cast<size_t>(GetValue())]);
}

void Dropdown::Press() {
  // Only this path checks interactability; Show and Hide called directly do not.
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  Press();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list is a root object of its own, so disabling the dropdown would not take it away.
  Hide();
}

void Dropdown::Choose(int index) {
  // Listeners run while the list is still open. Choosing the current option fires nothing but
  // still closes the list.
  SetValue(index);
  Hide();
}

void Dropdown::Hide() {
  if (GameObject* l = _list.Get()) Engine::Destroy(l);
  // Clearing the handle makes IsExpanded false at once; calling Hide on a closed list is harmless.
  _list.Reset();
}

GameObject* Dropdown::MakeItem(GameObject* content, int index) {
  Engine* e = Engine::Current();
  const std::string& label = Options[static_cast<size_t>(index)];
  bool chosen = index == GetValue();
  GameObject* item = nullptr;
  if (GameObject* tpl = ItemTemplate.Get()) {
    item = e->Instantiate(tpl, content);
    // The template may itself be kept inactive in the scene, so the copy is switched on
    // explicitly.
    item->SetActive(true);
    if (engine::Text* t = FirstText(item)) t->SetText(label);
    if (GameObject* check = item->FindDeep("Checkmark")) check->SetActive(chosen);
  } else {
    item = e->CreateObject("Item", content);
    auto* bg = item->AddComponent<Image>();
    // Hit testing skips graphics whose alpha is 0, so rows that are not chosen keep a faint tint
    // to stay clickable.
    bg->Tint = chosen ? SelectedColor : Color{1, 1, 1, 0.01f};
    GameObject* text = e->CreateObject("Label", item);
    Stretch(text);
    text->Rect.SetOffsetMin({32, 0});
    text->Rect.SetOffsetMax({-32, 0});
    auto* t = text->AddComponent<engine::Text>();
    t->SetText(label);
    t->FontSize = FontSize;
    t->Alignment = TextAnchor::MiddleLeft;
    t->Wrap = false;
    t->RaycastTarget = false;
  }
  item->SetName("Item " + std::to_string(index));
  item->Rect.SizeDelta.y = ItemHeight;
  // The handler sits on the row's root, and the event system climbs from the graphic that was hit
  // until it finds one.
  auto* di = item->AddComponent<DropdownItem>();
  di->Owner_.Reset(this);
  di->Index = index;
  return item;
}

void Dropdown::Show() {
  Engine* e = Engine::Current();
  // The dropdown must be laid out already, because its width and world corners place the list.
  if (IsExpanded() || !e || !Owner() || !Owner()->Rect.Laid) return;
  // The list copies the scaling of the canvas the dropdown is on, so its units are the same.
  GameObject* rootObj = Owner();
  while (rootObj->Parent()) rootObj = rootObj->Parent();
  const Canvas* rootCanvas = rootObj->GetComponent<Canvas>();

  GameObject* list = e->CreateObject("Dropdown List");
  _list.Reset(list);
  auto* canvas = list->AddComponent<Canvas>();
  if (rootCanvas) {
    canvas->ReferenceResolution = rootCanvas->ReferenceResolution;
    canvas->MatchWidthOrHeight = rootCanvas->MatchWidthOrHeight;
    canvas->ScaleWithScreen = rootCanvas->ScaleWithScreen;
    canvas->ReferencePixelsPerUnit = rootCanvas->ReferencePixelsPerUnit;
  }
  canvas->SortOrder = 30000;

  // Must precede the panel among the list's children: later siblings are on top for hits, so the
  // rows win over the blocker.
  GameObject* blocker = e->CreateObject("Blocker", list);
  Stretch(blocker);
  auto* shade = blocker->AddComponent<Image>();
  shade->Tint = {0, 0, 0, 0.01f};  // invisible, yet it takes hits
  blocker->AddComponent<DropdownBlocker>()->Owner_.Reset(this);

  const RectTransform& r = Owner()->Rect;
  float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
  float scale = canvas->ScaleFactorFor(sw, sh);
  float width = r.Width();
  // With the default sizes, 3 options give 360 units and 10 options give 1200, cut to 600.
  float height = std::min(ItemHeight * static_cast<float>(Options.size()), MaxListHeight);
  // Below the dropdown when it fits on the screen, else above it.
  Vec2 lowerLeft = r.WorldCorners[0], upperLeft = r.WorldCorners[1];
  // Screen y grows downwards. On a screen 1000 high at scale 2, a 300 unit list under an edge at y
  // 500 would end at 1100, so it opens above.
  bool below = lowerLeft.y + height * scale <= sh;
  Vec2 at = below ? lowerLeft : upperLeft;

  GameObject* panel = e->CreateObject("Panel", list);
  panel->Rect.AnchorMin = panel->Rect.AnchorMax = {0, 0};
  // The pivot is the panel's corner that touches the dropdown: the top left when the list hangs
  // down, the bottom left when it grows upwards.
  panel->Rect.Pivot = below ? Vec2{0, 1} : Vec2{0, 0};
  // Turns pixels with y down into canvas units measured up from the bottom: y 400 on a screen 1000
  // high at scale 2 becomes 300.
  panel->Rect.AnchoredPosition = {at.x / scale, (sh - at.y) / scale};
  panel->Rect.SizeDelta = {width, height};
  auto* bg = panel->AddComponent<Image>();
  bg->Sprite = ListSprite;
  bg->Type = ListSprite ? ImageType::Sliced : ImageType::Simple;
  bg->Tint = ListColor;
  panel->AddComponent<RectMask2D>();
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->Horizontal = false;
  scroll->Movement = MovementType::Clamped;

  GameObject* content = e->CreateObject("Content", panel);
  content->Rect.AnchorMin = {0, 1};
  content->Rect.AnchorMax = {1, 1};
  content->Rect.Pivot = {0.5f, 1};
  // The content has the full height of all rows, so it can be taller than the panel; the mask
  // hides the excess and the scroll rect moves it.
  content->Rect.SizeDelta = {0, ItemHeight * static_cast<float>(Options.size())};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->ChildControlWidth = true;
  column->ChildForceExpandWidth = true;
  content->AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
  scroll->Content.Reset(content);
  for (int i = 0; i < static_cast<int>(Options.size()); ++i) MakeItem(content, i);
}

}  // namespace engine
