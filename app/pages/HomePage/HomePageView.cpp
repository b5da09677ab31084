/*
 * Handles the home page's buttons and passes on the news that home data has arrived. InitData is
 * the only method that deals with the data: it keeps the manager and calls DataArrived on the
 * contact pictures it finds below this object. The other handlers hold no state and differ only in
 * the scene they switch to, apart from ButTouchTeacher, which opens a link.
 */
#include "app/pages/HomePage/HomePageView.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/pages/HomePage/HomeContactImg.h"
#include "app/pages/HomePage/HomePageMgr.h"
#include "app/pages/PageNavigation.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(HomePageView) {
  t.Handler("InitData", &HomePageView::InitData);
  t.Handler("ButPersonalCenter", &HomePageView::ButPersonalCenter);
  t.Handler("ButSpecialteam", &HomePageView::ButSpecialteam);
  t.Handler("BtnLearn", &HomePageView::BtnLearn);
  t.Handler("BtnTrain", &HomePageView::BtnTrain);
  t.Handler("BtnLoveEye", &HomePageView::BtnLoveEye);
  t.Handler("BtnLook", &HomePageView::BtnLook);
  t.Handler("BtnHomePage", &HomePageView::BtnHomePage);
  t.Handler("ButTouchTeacher", &HomePageView::ButTouchTeacher);
}

void HomePageView::InitData() {
  // Mgr() gives null until this has run once. The pointer is not owned; it refers to the
  // process-wide instance.
  _mgr = &HomePageMgr::GetInstance();
  // A contact picture shown before the data came has nothing to show yet: it loads now.
  for (auto* img : Owner()->GetComponentsInChildren<HomeContactImg>(true)) img->DataArrived();
}

void HomePageView::ButPersonalCenter() {
  PageNavigation::SwitchTo("PersonalCenter");
}
void HomePageView::ButSpecialteam() {
  PageNavigation::SwitchTo("Specialteam");
}
void HomePageView::BtnLearn() {
  PageNavigation::SwitchTo("LearnLearn");
}
void HomePageView::BtnTrain() {
  PageNavigation::SwitchTo("PracticePractice");
}
void HomePageView::BtnLoveEye() {
  PageNavigation::SwitchTo("EyeCare");
}
void HomePageView::BtnLook() {
  PageNavigation::SwitchTo("LookLook");
}
void HomePageView::BtnHomePage() {
  PageNavigation::SwitchTo("HomePage");
}
void HomePageView::ButTouchTeacher() {
  // The address is read at the moment of the press, so a link taken over from a later reply is
  // used without binding anything again.
  UrlOpener::OpenUrl(HttpsConfig::ServiceUrl);
}
