// MathClassKanYiKan: the maths lesson grid, on the grid's scroll view: OnePageItemNum cards a page
// from the lesson names, the page text "{0}/{1}" and the paging buttons. Cards under ItemList are
// reused by index, missing ones made from VideoItem, surplus ones hidden. Changing pages drops the
// covers of the cards on screen from the picture cache first, so the cache does not grow with the
// pages visited. After each page a layout sequence sets the room under the cards and the paging
// bar, waits a frame and fits the scroll view to the cards.
#pragma once
#include "app/pages/LookLook/MathClassNameData.h"
#include "app/pages/LookLook/MathClassPaging.h"
#include "app/pages/LookLook/MathClassVideoItem.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class MathClassKanYiKan : public engine::Component {
 public:
  MathClassNameData NameData;
  engine::Handle<MathClassVideoItem> VideoItem;
  engine::Handle<engine::GameObject> ItemList;
  engine::Handle<engine::Text> PageText;
  engine::Handle<engine::Button> ButtonPrevious;
  engine::Handle<engine::Button> ButtonNext;
  engine::Handle<engine::ScrollRect> ScrollRect;
  engine::Handle<engine::GameObject> BtnPageObj;
  int OnePageItemNum = 4;

  void InitView();
  void InitItems();
  // A page beyond the first or the last does nothing.
  void BtnChangePage(bool isNext);
  // The page's own back button: home.
  void BtnBackHome();

  int CurItemNum() const { return _curItemNum; }
  int CurPageNum() const { return _curPageNum; }
  int TotalPageNum() const { return _totalPageNum; }
  int TotalItemNum() const { return _totalItemNum; }

  void OnStart() override;

 private:
  engine::Task LayoutItems(MathClassPage page);

  int _curItemNum = 0;
  int _curPageNum = 0;
  int _totalPageNum = 0;
  int _totalItemNum = 0;
};
