/*
 * Shows the lesson names page by page on reusable cards. InitView counts the lessons and pages and
 * goes to the first page; InitItems fills the cards for the current page and then starts
 * LayoutItems, which fits the sizes one frame later. BtnChangePage moves the page number and runs
 * InitItems again. MathClassPaging works out the figures for a page, and this code applies them.
 */
#include "app/pages/LookLook/MathClassKanYiKan.h"

#include <string>

#include "app/pages/PageNavigation.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/GridLayoutGroup.h"

LUMI_COMPONENT(MathClassKanYiKan) {
  t.Field("NameData", &MathClassKanYiKan::NameData);
  t.Field("VideoItem", &MathClassKanYiKan::VideoItem);
  t.Field("ItemList", &MathClassKanYiKan::ItemList);
  t.Field("PageText", &MathClassKanYiKan::PageText);
  t.Field("ButtonPrevious", &MathClassKanYiKan::ButtonPrevious);
  t.Field("ButtonNext", &MathClassKanYiKan::ButtonNext);
  t.Field("ScrollRect", &MathClassKanYiKan::ScrollRect);
  t.Field("BtnPageObj", &MathClassKanYiKan::BtnPageObj);
  t.Field("OnePageItemNum", &MathClassKanYiKan::OnePageItemNum);
  t.Handler("InitView", &MathClassKanYiKan::InitView);
  t.Handler("InitItems", &MathClassKanYiKan::InitItems);
  t.Handler("BtnChangePage", &MathClassKanYiKan::BtnChangePage);
  t.Handler("BtnBackHome", &MathClassKanYiKan::BtnBackHome);
}

void MathClassKanYiKan::OnStart() {
  InitView();
}

void MathClassKanYiKan::InitView() {
  // Comes before InitItems, because the layout sequence started there does not outlive the hiding
  // of its object.
  Owner()->SetActive(true);
  _curPageNum = 0;
  _totalItemNum = static_cast<int>(NameData.NameArray.size());
  _totalPageNum = MathClassPaging::PageCount(_totalItemNum, OnePageItemNum);
  InitItems();
}

void MathClassKanYiKan::InitItems() {
  MathClassPage page = MathClassPaging::Page(_totalItemNum, OnePageItemNum, _curPageNum);
  _curItemNum = page.ItemCount;
  if (engine::Text* text = PageText.Get()) text->SetText(page.PageText);
  if (engine::Button* b = ButtonPrevious.Get()) b->SetInteractable(page.PreviousInteractable);
  if (engine::Button* b = ButtonNext.Get()) b->SetInteractable(page.NextInteractable);

  engine::GameObject* list = ItemList.Get();
  if (!list) return;
  MathClassVideoItem* templ = VideoItem.Get();
  for (int i = 0; i < _curItemNum; ++i) {
    // Cards from earlier pages are used first. With four children and a last page of two lessons,
    // cards 0 and 1 are filled again and 2 and 3 are hidden by the loop further down. Without a
    // template, missing cards are skipped.
    engine::GameObject* card = i < list->ChildCount() ? list->Child(i) : nullptr;
    if (!card && templ) {
      card = engine::Engine::Current()->Instantiate(templ->Owner(), list);
      // Named apart from the template, so that each card has a path of its own.
      if (card) card->SetName(templ->Owner()->Name() + std::to_string(i));
    }
    auto* item = card ? card->GetComponent<MathClassVideoItem>() : nullptr;
    // The card index counts from the start of the page, the name index from the start of the whole
    // list, hence the added FirstIndex.
    if (item) item->InitItem(NameData.NameArray[page.FirstIndex + i].Name);
  }
  for (int i = _curItemNum; i < list->ChildCount(); ++i) list->Child(i)->SetActive(false);
  StartCoroutine(LayoutItems(page));
}

engine::Task MathClassKanYiKan::LayoutItems(MathClassPage page) {
  engine::GameObject* list = ItemList.Get();
  if (auto* grid = list ? list->GetComponent<engine::GridLayoutGroup>() : nullptr)
    grid->PaddingBottom = page.BottomInset;
  if (engine::GameObject* bar = BtnPageObj.Get()) bar->SetActive(page.ShowPageBar);
  // The padding and the cards changed just now, so their sizes are read a frame later, once the
  // layout has had a chance to run.
  co_await engine::NextFrame();
  // Fetched again, because the list may have been destroyed during the wait and the earlier
  // pointer would then dangle.
  list = ItemList.Get();
  if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
  if (list) {
    engine::RectTransform& own = Owner()->Rect;
    float height = list->Rect.Laid ? list->Rect.Height() : list->Rect.SizeDelta.y;
    // Adds the difference instead of assigning the height, because SizeDelta need not equal the
    // laid-out height. With cards 900 high and an own height of 700, SizeDelta.y grows by 200;
    // before the first layout the sum comes out as the height itself.
    own.SizeDelta.y += height - (own.Laid ? own.Height() : own.SizeDelta.y);
  }
  // Last: hiding its own object ends this sequence.
  Owner()->SetActive(false);
  Owner()->SetActive(true);
}

void MathClassKanYiKan::BtnChangePage(bool isNext) {
  int next = _curPageNum + (isNext ? 1 : -1);
  // Pages count from 0, so with three pages the last is 2 and a step to 3 is refused. Returning
  // here also leaves the covers of the current page alone.
  if (next < 0 || next >= _totalPageNum) return;
  // Must come before InitItems: after it the cards stand for the next page's lessons, and the
  // covers of the page being left could not be reached through them.
  if (engine::GameObject* list = ItemList.Get())
    for (auto* item : list->GetComponentsInChildren<MathClassVideoItem>(true)) item->ClearTexture();
  _curPageNum = next;
  InitItems();
}

void MathClassKanYiKan::BtnBackHome() {
  PageNavigation::SwitchTo("HomePage");
}
