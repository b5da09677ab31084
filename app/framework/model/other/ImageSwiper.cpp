/*
 * Drives the carousel with three tools: a keyed timer, a reordering of the content's children and
 * a tween of the content's anchored position. OnStart collects the scroll view, layout and pointer
 * listeners, then InitStates binds dots to items and moves to the start item. From there a timer
 * tick runs startAutoSwipe, which rotates the children, picks the next active one and hands it to
 * doMoveToCenterNode; OnEndDrag and ClickTips end in the same method. They share nowCenterNode,
 * which callers set before that method because it refreshes the dots first. Pointer entry cancels
 * the timer and pointer exit schedules it again.
 */
#include "app/framework/model/other/ImageSwiper.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"

// OnStart replaces several of these: scrollrect, scrolltran and et are taken from the owner
// object, and the layout group, Space and item size from the content when it has a layout. Values
// set for them beforehand do not last.
LUMI_COMPONENT(ImageSwiper) {
  t.Field("swipeDir", &ImageSwiper::swipeDir);
  t.Field("enbaleAuto", &ImageSwiper::enbaleAuto);
  t.Field("enbaleDrag", &ImageSwiper::enbaleDrag);
  t.Field("ItemNum", &ImageSwiper::ItemNum);
  t.Field("swipeDura", &ImageSwiper::swipeDura);
  t.Field("swipeTime", &ImageSwiper::swipeTime);
  t.Field("hvLayoutGroup", &ImageSwiper::hvLayoutGroup);
  t.Field("nowCenterNode", &ImageSwiper::nowCenterNode);
  t.Field("tipMod", &ImageSwiper::tipMod);
  t.Field("tipList", &ImageSwiper::tipList);
  t.Field("et", &ImageSwiper::et);
  t.Field("scrollrect", &ImageSwiper::scrollrect);
  t.Field("scrolltran", &ImageSwiper::scrolltran);
  t.Field("itemWidth", &ImageSwiper::itemWidth);
  t.Field("itemHeight", &ImageSwiper::itemHeight);
  t.Field("Space", &ImageSwiper::Space);
  t.Field("initPos", &ImageSwiper::initPos);
  t.Handler("startAutoSwipe", &ImageSwiper::startAutoSwipe);
  t.Handler("OnPointerIn", &ImageSwiper::OnPointerIn);
  t.Handler("OnPointerOut", &ImageSwiper::OnPointerOut);
  t.Handler("OnBeginDrag", &ImageSwiper::OnBeginDrag);
  t.Handler("OnEndDrag", &ImageSwiper::OnEndDrag);
  t.Handler("ClickTips", &ImageSwiper::ClickTips);
}

namespace {

// The timer's key. Scheduling and cancelling must use the same one, or a cancelled swipe would
// still fire.
const char* const kAutoSwipe = "startAutoSwipe";

// The rect's size: as laid out last, or from its values before the first layout.
engine::Vec2 SizeOf(const engine::GameObject* g) {
  if (!g) return {};
  if (g->Rect.Laid) return {g->Rect.Width(), g->Rect.Height()};
  return {engine::LayoutUtility::CurrentSize(*g, 0), engine::LayoutUtility::CurrentSize(*g, 1)};
}

}  // namespace

engine::GameObject* ImageSwiper::Content() const {
  const engine::ScrollRect* s = scrollrect.Get();
  return s ? s->Content.Get() : nullptr;
}

std::vector<engine::GameObject*> ImageSwiper::ActiveChildren() const {
  std::vector<engine::GameObject*> out;
  if (engine::GameObject* c = Content())
    for (engine::GameObject* ch : c->Children())
      if (ch->ActiveSelf()) out.push_back(ch);
  return out;
}

int ImageSwiper::ActiveIndex(const engine::GameObject* item) const {
  if (!item) return -1;
  auto active = ActiveChildren();
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i] == item) return static_cast<int>(i);
  return -1;
}

// RightToLeft and BottomToTop advance to higher sibling indices, the other two to lower ones, so
// the start is the end that has the rest of the items ahead of it.
engine::GameObject* ImageSwiper::StartItem() const {
  auto active = ActiveChildren();
  if (active.empty()) return nullptr;
  bool first = swipeDir == SwipeDir::RightToLeft || swipeDir == SwipeDir::BottomToTop;
  return first ? active.front() : active.back();
}

engine::Vec2 ImageSwiper::ViewSize() const {
  return SizeOf(scrolltran.Get());
}
engine::Vec2 ImageSwiper::ContentSize() const {
  return SizeOf(Content());
}

void ImageSwiper::ScheduleAutoSwipe() {
  Invoke(kAutoSwipe, swipeDura, [this] { startAutoSwipe(); });
}

void ImageSwiper::OnStart() {
  if (TipNode* mod = tipMod.Get()) {
    mod->imageSwiper.Reset(this);
    mod->Owner()->SetActive(false);
    // The template doubles as the dot of the first item, so it must lead the list. It is hidden
    // just above, and InitTips shows it again if that item is active.
    if (tipList.empty() || tipList.front().Get() != mod) tipList.insert(tipList.begin(), mod);
  }
  scrollrect.Reset(Owner()->GetComponent<engine::ScrollRect>());
  if (!scrollrect) {
    engine::Log::Error("ImageSwiper: " + Owner()->Path() + " has no scroll view");
    return;
  }
  scrolltran.Reset(Owner());
  if (engine::GameObject* content = Content())
    hvLayoutGroup.Reset(content->GetComponent<engine::HorizontalOrVerticalLayoutGroup>());
  engine::EventTrigger* trigger = Owner()->GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = Owner()->AddComponent<engine::EventTrigger>();
  et.Reset(trigger);
  if (const auto* layout = hvLayoutGroup.Get()) {
    Space = layout->Spacing;
    setItemWH();
  }
  // The listeners hold a handle instead of `this`, so an event that arrives after the swiper is
  // destroyed, or while it is disabled, does nothing.
  engine::Handle<ImageSwiper> self(this);
  auto call = [self](void (ImageSwiper::*fn)()) {
    return [self, fn](engine::PointerEventData&) {
      if (ImageSwiper* s = self.Get(); s && s->IsActiveAndEnabled()) (s->*fn)();
    };
  };
  trigger->AddListener(engine::EventTriggerType::PointerEnter, call(&ImageSwiper::OnPointerIn));
  trigger->AddListener(engine::EventTriggerType::PointerExit, call(&ImageSwiper::OnPointerOut));
  trigger->AddListener(engine::EventTriggerType::BeginDrag, call(&ImageSwiper::OnBeginDrag));
  trigger->AddListener(engine::EventTriggerType::EndDrag, call(&ImageSwiper::OnEndDrag));
  // Must be read before InitStates starts the first move: doMoveToCenterNode takes the coordinate
  // across the swipe direction from it.
  if (engine::GameObject* content = Content()) initPos = content->Rect.AnchoredPosition;
  InitStates();
}

void ImageSwiper::OnEnable() {
  if (!enbaleAuto) return;
  // Cancelling first leaves one pending swipe, even if another call has already scheduled one.
  CancelInvoke(kAutoSwipe);
  ScheduleAutoSwipe();
}

void ImageSwiper::OnDisable() {
  CancelInvoke(kAutoSwipe);
}

// Measures the first child, hidden or not, and takes its size for the whole row or column. Without
// a layout or children the old size stays, and rePosSwiperNodes tries again while a side is 0.
void ImageSwiper::setItemWH() {
  engine::GameObject* content = Content();
  if (!hvLayoutGroup || !content || content->ChildCount() == 0) return;
  engine::Vec2 size = SizeOf(content->Children().front());
  itemWidth = size.x;
  itemHeight = size.y;
}

// Undoes the rotation done by rePosSwiperNodes: the item of dot i returns to sibling index i.
// Going upwards matters, since a move to index i leaves the items already placed before it alone.
void ImageSwiper::initItemsIndex() {
  engine::GameObject* content = Content();
  if (!content) return;
  for (size_t i = 0; i < tipList.size(); ++i) {
    TipNode* dot = tipList[i].Get();
    engine::GameObject* item = dot ? dot->refItem.Get() : nullptr;
    if (item && item->Parent() == content) item->SetSiblingIndex(static_cast<int>(i));
  }
}

// The order is restored before InitTips pairs dots and children by index; on a repeated call the
// pairs would otherwise shift by however far the carousel had rotated.
void ImageSwiper::InitStates() {
  initItemsIndex();
  if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(false);
  CancelInvoke();
  if (enbaleAuto) ScheduleAutoSwipe();
  InitTips();
  nowCenterNode.Reset(StartItem());
  if (engine::GameObject* start = nowCenterNode.Get()) doMoveToCenterNode(start);
  refreshTipsState();
}

void ImageSwiper::InitTips() {
  engine::GameObject* content = Content();
  TipNode* mod = tipMod.Get();
  if (!content) return;
  auto children = content->Children();
  for (size_t i = 0; i < children.size(); ++i) {
    // The list is exactly one short when this is true, so the dot appended below lands at index i.
    // Without a template the remaining items get no dot.
    if (i >= tipList.size()) {
      if (!mod) break;
      engine::GameObject* copy =
          engine::Engine::Current()->Instantiate(mod->Owner(), mod->Owner()->Parent());
      // Numbered names keep every dot reachable by path.
      copy->SetName(mod->Owner()->Name() + " " + std::to_string(i));
      copy->Rect.LocalScale = {1, 1};
      copy->Rect.LocalRotation = 0;
      tipList.emplace_back(copy->GetComponent<TipNode>());
    }
    TipNode* dot = tipList[i].Get();
    if (!dot) continue;
    dot->refItem.Reset(children[i]);
    dot->Owner()->SetActive(children[i]->ActiveSelf());
  }
}

// Puts the far edge of the item's step at the far edge of the view. With a view and items 300 wide
// and no padding or Space, active index 0 gives x = 300 - 300 = 0 and index 1 gives 300 - 600 =
// -300. Vertically the sign flips: index 1 with heights of 200 gives y = 400 - 200 = 200.
void ImageSwiper::doMoveToCenterNode(engine::GameObject* item) {
  refreshTipsState();
  nowCenterNode.Reset(item);
  engine::GameObject* content = Content();
  // The index counts active children, so a hidden item adds no step to the distance. A hidden or
  // foreign item gives -1 and the content stays where it is.
  int k = ActiveIndex(item);
  if (!content || k < 0 || k >= content->ChildCount()) return;
  engine::Vec2 view = ViewSize();
  float left = 0, top = 0;
  if (const auto* layout = hvLayoutGroup.Get()) {
    left = layout->PaddingLeft;
    top = layout->PaddingTop;
  }
  engine::Vec2 target;
  if (Vertical())
    target = {initPos.x, (itemHeight + Space) * static_cast<float>(k + 1) + top - view.y};
  else
    target = {view.x - left - (itemWidth + Space) * static_cast<float>(k + 1), initPos.y};
  // The previous move must end first, or two tweens would write the same position.
  _move.Kill();
  _move = engine::Tween::MoveAnchored(content, target, swipeTime);
}

void ImageSwiper::startAutoSwipe() {
  CancelInvoke(kAutoSwipe);
  // Rotating before the search puts an item ahead of the centre one; otherwise the search would
  // run out at the end of the row.
  rePosSwiperNodes();
  if (!nowCenterNode) nowCenterNode.Reset(StartItem());
  engine::GameObject* content = Content();
  if (engine::GameObject* now = nowCenterNode.Get(); now && content && now->Parent() == content) {
    auto children = content->Children();
    int at = now->SiblingIndex();
    bool forward = swipeDir == SwipeDir::BottomToTop || swipeDir == SwipeDir::RightToLeft;
    engine::GameObject* next = nullptr;
    if (forward) {
      for (int i = at + 1; i < static_cast<int>(children.size()) && !next; ++i)
        if (children[i]->ActiveSelf()) next = children[i];
    } else {
      for (int i = at - 1; i >= 0 && !next; --i)
        if (children[i]->ActiveSelf()) next = children[i];
    }
    // With no active item ahead nothing moves, but the timer below is still renewed.
    if (next) {
      nowCenterNode.Reset(next);
      doMoveToCenterNode(next);
    }
  }
  if (enbaleAuto) ScheduleAutoSwipe();
}

// Moves one item from the end already passed to the end ahead and shifts the content by one step
// the other way, so the visible items keep their place. It does so only if the content is at least
// ItemNum steps longer than the view and has travelled far enough.
void ImageSwiper::rePosSwiperNodes() {
  if (itemWidth == 0 || itemHeight == 0) setItemWH();
  if (itemWidth == 0 || itemHeight == 0) return;
  engine::GameObject* content = Content();
  auto active = ActiveChildren();
  if (!content || active.empty()) return;
  float sv = itemHeight + Space, sh = itemWidth + Space;
  engine::Vec2 view = ViewSize(), size = ContentSize();
  engine::Vec2& pos = content->Rect.AnchoredPosition;
  float items = static_cast<float>(ItemNum);
  switch (swipeDir) {
    case SwipeDir::BottomToTop:
      if (size.y >= view.y + sv * items && pos.y >= sv) {
        active.front()->SetAsLastSibling();
        pos.y -= sv;
      }
      break;
    case SwipeDir::TopToBottom:
      if (size.y >= view.y + sv * items && pos.y <= sv) {
        active.back()->SetAsFirstSibling();
        pos.y += sv;
      }
      break;
    case SwipeDir::LeftToRight:
      if (size.x >= view.x + sh * items && pos.x >= -sh) {
        active.back()->SetAsFirstSibling();
        pos.x -= sh;
      }
      break;
    case SwipeDir::RightToLeft:
      // Three items of 300 in a view of 300, with no Space and ItemNum 1: 900 >= 600 holds, and at
      // x = -300 the first item goes last and x becomes 0. The centre item is now at index 0, and
      // the next move runs to -300 again.
      if (size.x >= view.x + sh * items && pos.x <= -sh) {
        active.front()->SetAsLastSibling();
        pos.x += sh;
      }
      break;
  }
}

// The inverse of doMoveToCenterNode: turns the content's position into a one-based item count.
// With a view and steps of 300 and no padding, x = -170 gives 470 / 300 = 1.57, rounded to 2, so
// the item at active index 1; x = -140 gives 1.47 and index 0.
engine::GameObject* ImageSwiper::getNowCenterTran() {
  auto fail = [](const std::string& why) -> engine::GameObject* {
    engine::Log::Warning("获取当前对象异常：" + why);
    return nullptr;
  };
  const auto* layout = hvLayoutGroup.Get();
  engine::GameObject* content = Content();
  if (!layout) return fail("no row or column layout on the content");
  if (!content) return fail("no content");
  engine::Vec2 view = ViewSize();
  engine::Vec2 pos = content->Rect.AnchoredPosition;
  float step = Vertical() ? itemHeight + Space : itemWidth + Space;
  if (step == 0) return fail("item size is 0");
  float n = Vertical() ? (pos.y + view.y - layout->PaddingTop) / step
                       : (view.x - pos.x - layout->PaddingLeft) / step;
  // Nearest whole number, halves to the even one (the default rounding mode).
  long k = std::lrint(std::fabs(n));
  // Less than half a step remains in view, so there is no nearest item; OnEndDrag then leaves the
  // content where the drag left it.
  if (k == 0) return nullptr;
  auto active = ActiveChildren();
  if (k - 1 >= static_cast<long>(active.size()))
    return fail("index " + std::to_string(k - 1) + " is out of range of " +
                std::to_string(active.size()) + " items");
  return active[static_cast<size_t>(k - 1)];
}

void ImageSwiper::OnPointerIn() {
  if (enbaleDrag)
    if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(true);
  CancelInvoke(kAutoSwipe);
}

void ImageSwiper::OnPointerOut() {
  if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(false);
  if (enbaleAuto) ScheduleAutoSwipe();
}

void ImageSwiper::OnBeginDrag() {
  if (enbaleDrag) {
    // A snap still under way would pull against the drag.
    _move.Kill();
    if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(true);
  }
  CancelInvoke(kAutoSwipe);
}

// Input is off while the snap is set up and comes back if dragging is allowed. The timer is not
// restarted here; that is left to OnPointerOut.
void ImageSwiper::OnEndDrag() {
  if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(false);
  if (engine::GameObject* item = getNowCenterTran()) {
    nowCenterNode.Reset(item);
    doMoveToCenterNode(item);
  }
  if (enbaleDrag)
    if (engine::ScrollRect* s = scrollrect.Get()) s->SetInputEnabled(true);
}

void ImageSwiper::ClickTips(engine::GameObject* sender) {
  if (!sender) return;
  // Restores the dot order first, so the target is computed from the item's original place and not
  // from a rotated one.
  initItemsIndex();
  nowCenterNode.Reset(sender);
  doMoveToCenterNode(sender);
}

void ImageSwiper::refreshTipsState() {
  for (auto& h : tipList) {
    TipNode* dot = h.Get();
    if (!dot) continue;
    engine::GameObject* item = dot->refItem.Get();
    dot->Owner()->SetActive(item && item->ActiveSelf());
    // The null check matters: a dot without an item would otherwise match an empty nowCenterNode
    // and show as selected.
    if (item && item == nowCenterNode.Get())
      dot->Selected();
    else
      dot->Unselected();
  }
}
