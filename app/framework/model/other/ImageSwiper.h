// ImageSwiper: turns the scroll view on its object, whose content is a row or column of equally
// sized items, into an endless carousel: every swipeDura seconds the next item moves into place
// (a swipeTime animation of the content's anchored position), a drag snaps to the nearest item
// when it ends, the TipNode dots follow the item in place, and items move from one end of the
// content to the other so that the carousel never runs out. Everything is set in the scene.
#pragma once
#include <string>
#include <vector>

#include "app/framework/model/other/TipNode.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tween.h"

// The direction in which the items travel.
enum class SwipeDir { BottomToTop = 1, TopToBottom = 2, LeftToRight = 3, RightToLeft = 4 };

class ImageSwiper : public engine::Component {
 public:
  SwipeDir swipeDir = SwipeDir::RightToLeft;
  bool enbaleAuto = true;
  bool enbaleDrag = true;
  int ItemNum = 1;
  float swipeDura = 5;
  float swipeTime = 0.5f;
  engine::Handle<engine::HorizontalOrVerticalLayoutGroup> hvLayoutGroup;
  engine::Handle<engine::GameObject> nowCenterNode;
  engine::Handle<TipNode> tipMod;
  std::vector<engine::Handle<TipNode>> tipList;
  engine::Handle<engine::EventTrigger> et;
  engine::Handle<engine::ScrollRect> scrollrect;
  engine::Handle<engine::GameObject> scrolltran;
  float itemWidth = 0, itemHeight = 0;
  float Space = 0;
  engine::Vec2 initPos;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void setItemWH();
  void InitStates();
  void startAutoSwipe();
  void OnPointerIn();
  void OnPointerOut();
  void OnBeginDrag();
  void OnEndDrag();
  void ClickTips(engine::GameObject* sender);

  void initItemsIndex();
  void InitTips();
  void doMoveToCenterNode(engine::GameObject* item);
  void rePosSwiperNodes();
  engine::GameObject* getNowCenterTran();
  void refreshTipsState();

  // The index of `item` among the content's active children (-1 when missing or hidden).
  int ActiveIndex(const engine::GameObject* item) const;
  engine::GameObject* Content() const;

 private:
  bool Vertical() const {
    return swipeDir == SwipeDir::BottomToTop || swipeDir == SwipeDir::TopToBottom;
  }
  // First active child for RightToLeft and BottomToTop, the last for the other two.
  engine::GameObject* StartItem() const;
  std::vector<engine::GameObject*> ActiveChildren() const;
  engine::Vec2 ViewSize() const;
  engine::Vec2 ContentSize() const;
  void ScheduleAutoSwipe();
  engine::TweenHandle _move;
};

LUMI_ENUM_NAMES(SwipeDir, {{"BottomToTop", SwipeDir::BottomToTop},
                           {"TopToBottom", SwipeDir::TopToBottom},
                           {"LeftToRight", SwipeDir::LeftToRight},
                           {"RightToLeft", SwipeDir::RightToLeft}});
