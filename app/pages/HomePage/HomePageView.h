// HomePageView: the home page's buttons. Each navigation handler switches to its scene through
// the scene switcher when it is alive; ButTouchTeacher opens the customer-service link through
// the app's checked URL opener. InitData binds the home data once it is in and lets the contact
// pictures of the page load from it.
#pragma once
#include "engine/core/Component.h"

class HomePageMgr;

class HomePageView : public engine::Component {
 public:
  void InitData();
  void ButPersonalCenter();
  void ButSpecialteam();
  void BtnLearn();
  void BtnTrain();
  void BtnLoveEye();
  void BtnLook();
  void BtnHomePage();
  void ButTouchTeacher();

  HomePageMgr* Mgr() const { return _mgr; }

 private:
  HomePageMgr* _mgr = nullptr;
};
