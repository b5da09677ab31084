// MathClassPaging: what one page of the lesson grid shows, from the number of lessons, the cards a
// page and the page (from 0). Pages are ceil(lessons / cards a page); the last page holds the
// rest. With no lessons there is no page: no card, "0/0", both paging buttons off.
#pragma once
#include <string>

struct MathClassPage {
  int ItemCount = 0;   // cards on the page
  int FirstIndex = 0;  // index of the page's first lesson in the name list
  std::string PageText;
  bool PreviousInteractable = false;
  bool NextInteractable = false;
  bool ShowPageBar = false;  // more than one page
  float BottomInset = 40;    // room under the cards: 40 for one page, 160 above the paging bar
};

class MathClassPaging {
 public:
  static constexpr float ONE_PAGE_INSET = 40;
  static constexpr float PAGED_INSET = 160;

  // perPage below 1 counts as 1.
  static int PageCount(int totalItems, int perPage);
  // `page` outside the pages gives the nearest page.
  static MathClassPage Page(int totalItems, int perPage, int page);
};
