// ClassicCaseView: the two case kinds (1 strabismus, 2 amblyopia), each with its list and filter
// panel; only the current kind's list shows.
#pragma once
#include "app/pages/ClassicCase/ClassicCaseList.h"
#include "app/pages/ClassicCase/ClassicCaseScreen.h"
#include "engine/core/Component.h"

class ClassicCaseView : public engine::Component {
 public:
  engine::Handle<ClassicCaseList> AmblyopiaList;
  engine::Handle<ClassicCaseList> StrabismusList;
  engine::Handle<ClassicCaseScreen> AmblyopiaScreen;
  engine::Handle<ClassicCaseScreen> StrabismusScreen;

  void ButSetClassicCaseType(int type);
  void InitPanel();
  void ButScreening();
  int Type() const { return _type; }

 private:
  int _type = 2;
};
