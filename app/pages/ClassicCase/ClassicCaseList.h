// ClassicCaseList: the cards of one case kind, paged locally (ClassCount a page). Cards are reused
// across pages and replies; a page change empties the picture cache.
#pragma once
#include <cstddef>
#include <vector>

#include "app/pages/ClassicCase/ClassicCaseConfig.h"
#include "app/pages/ClassicCase/ClassicCaseItem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ClassicCaseList : public engine::Component {
 public:
  // Which cases one page shows. A page size of 0 or less shows every case on one page.
  struct PageSlice {
    size_t First = 0;
    size_t Count = 0;
    bool IsNextPage = false;
    bool operator==(const PageSlice&) const = default;
  };
  static PageSlice Slice(size_t caseCount, int page, int pageSize);
  // Distance from the content's end below which the next-page button shows.
  static constexpr float NEXT_PAGE_MARGIN = 600;

  int ClassCount = 70;
  engine::Handle<ClassicCaseItem> ClassItem;
  engine::Handle<engine::GameObject> ClassContent;
  engine::Handle<engine::GameObject> ButUpObj;
  engine::Handle<engine::GameObject> BtnloadingObj;
  engine::Handle<engine::GameObject> NullObj;

  void InitPanel();
  void ClassList();
  void RestClassList(const std::vector<ClassicCaseConfig::ClassicCase>& list);
  void ButTopPage();
  void ButNextPage();
  void OnUpdate() override;

  int Page() const { return _page; }
  bool IsNextPage() const { return _isNextPage; }

 private:
  std::vector<ClassicCaseConfig::ClassicCase> _classicCases;
  int _page = 0;
  bool _isNextPage = false;
};
