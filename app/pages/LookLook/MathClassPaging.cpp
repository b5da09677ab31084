/*
 * Works out a page of cards by integer arithmetic alone: Page takes its page count from PageCount
 * and fills a plain struct, with no state kept between calls.
 */
#include "app/pages/LookLook/MathClassPaging.h"

#include <algorithm>

#include "app/framework/tools/StringUtility.h"

int MathClassPaging::PageCount(int totalItems, int perPage) {
  perPage = std::max(perPage, 1);
  if (totalItems <= 0) return 0;
  // Rounds up: 13 lessons at 6 a page give 18 / 6 = 3 pages.
  return (totalItems + perPage - 1) / perPage;
}

MathClassPage MathClassPaging::Page(int totalItems, int perPage, int page) {
  perPage = std::max(perPage, 1);
  MathClassPage p;
  int pages = PageCount(totalItems, perPage);
  if (pages == 0) {
    p.PageText = "0/0";
    return p;
  }
  // Must follow the empty return above: with no pages the upper bound would be -1, below the lower
  // one.
  page = std::clamp(page, 0, pages - 1);
  bool last = page + 1 == pages;
  p.ItemCount = last ? totalItems - page * perPage : perPage;
  p.FirstIndex = page * perPage;
  p.PageText = UtilityTool::StringUtility::Format("{0}/{1}", page + 1, pages);
  p.PreviousInteractable = page != 0;
  p.NextInteractable = !last;
  p.ShowPageBar = pages > 1;
  p.BottomInset = pages > 1 ? PAGED_INSET : ONE_PAGE_INSET;
  return p;
}
