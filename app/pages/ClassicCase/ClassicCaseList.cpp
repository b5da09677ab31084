/*
 * Shows the stored cases one page at a time. InitPanel copies the list from ClassicCaseMgr and
 * resets to the first page; ClassList then cuts out the current page and RestClassList fills the
 * cards. The page buttons only change _page and run ClassList again, while OnUpdate shows the
 * next-page button according to the scroll position and _isNextPage.
 */
#include "app/pages/ClassicCase/ClassicCaseList.h"

#include <algorithm>

#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/view/CardList.h"
#include "app/pages/ClassicCase/ClassicCaseMgr.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Tween.h"

LUMI_COMPONENT(ClassicCaseList) {
  t.Field("ClassCount", &ClassicCaseList::ClassCount);
  t.Field("ClassItem", &ClassicCaseList::ClassItem);
  t.Field("ClassContent", &ClassicCaseList::ClassContent);
  t.Field("ButUpObj", &ClassicCaseList::ButUpObj);
  t.Field("BtnloadingObj", &ClassicCaseList::BtnloadingObj);
  t.Field("NullObj", &ClassicCaseList::NullObj);
  t.Handler("ButTopPage", &ClassicCaseList::ButTopPage);
  t.Handler("ButNextPage", &ClassicCaseList::ButNextPage);
}

// With 150 cases and 70 a page, page 2 starts at 140, holds 10 and has no next page; page 3 would
// start at 210 and is empty. Exactly 140 cases end with a full page 1 and no next. Negative pages
// count as 0.
ClassicCaseList::PageSlice ClassicCaseList::Slice(size_t caseCount, int page, int pageSize) {
  if (pageSize <= 0) return {0, caseCount, false};
  size_t size = static_cast<size_t>(pageSize);
  size_t first = static_cast<size_t>(std::max(page, 0)) * size;
  if (first >= caseCount) return {first, 0, false};
  return {first, std::min(size, caseCount - first), first + size < caseCount};
}

void ClassicCaseList::InitPanel() {
  Owner()->SetActive(true);
  _page = 0;
  // A copy, so paging keeps working on this list even after a later reply replaces the manager's.
  _classicCases = ClassicCaseMgr::GetInstance().ClassicCases();
  bool empty = _classicCases.empty();
  if (NullObj) NullObj->SetActive(empty);
  if (ClassContent) ClassContent->SetActive(!empty);
  if (empty) {
    // Cleared here because ClassList is skipped, and a value left from an earlier list would keep
    // the next-page button alive.
    _isNextPage = false;
    if (ButUpObj) ButUpObj->SetActive(false);
    return;
  }
  ClassList();
}

void ClassicCaseList::ClassList() {
  TextureDataManager::GetInstance().ClearTexture();
  PageSlice slice = Slice(_classicCases.size(), _page, ClassCount);
  _isNextPage = slice.IsNextPage;
  if (ButUpObj) ButUpObj->SetActive(_page > 0);
  // First must not pass the end of the list. That holds because _page starts at 0 and grows only
  // while a next page exists.
  auto begin = _classicCases.begin() + static_cast<std::ptrdiff_t>(slice.First);
  RestClassList({begin, begin + static_cast<std::ptrdiff_t>(slice.Count)});
}

void ClassicCaseList::RestClassList(const std::vector<ClassicCaseConfig::ClassicCase>& list) {
  engine::GameObject* content = ClassContent.Get();
  if (!content) return;
  CardList::Fill(content, ClassItem ? ClassItem->Owner() : nullptr, list.size(),
                 [&list](engine::GameObject* card, size_t i) {
                   if (auto* item = card->GetComponent<ClassicCaseItem>()) item->InitItem(list[i]);
                 });
  // Back to the top of the scroll view: the content is anchored at the view's top.
  engine::Tween::MoveAnchoredY(content, 0, 1.0f);
}

// Returns straight to the first page, not one page back.
void ClassicCaseList::ButTopPage() {
  _page = 0;
  ClassList();
}

void ClassicCaseList::ButNextPage() {
  // Without this check _page could move past the last page.
  if (!_isNextPage) return;
  ++_page;
  ClassList();
}

void ClassicCaseList::OnUpdate() {
  engine::GameObject* content = ClassContent.Get();
  if (!BtnloadingObj || !content) return;
  // With a content height of 3000 this turns true once the content has scrolled beyond 2400.
  bool nearEnd = content->Rect.AnchoredPosition.y > content->Rect.SizeDelta.y - NEXT_PAGE_MARGIN;
  bool shown = nearEnd && _isNextPage;
  // Runs every update, so the button is switched only when its state changes.
  if (BtnloadingObj->ActiveSelf() != shown) BtnloadingObj->SetActive(shown);
}
