/*
 * Forwards the page's button events to one of three exits: PageNavigation for pages of the app,
 * WebViewControl for web pages and UrlOpener for store listings. The handlers keep no state. The
 * web handlers get their address from the event and differ only in the orientation they hand to
 * OpenWebPage.
 */
#include "app/pages/Specialteam/SpecialteamButtons.h"

#include "app/framework/config/HttpsConfig.h"
#include "app/framework/platform/UrlOpener.h"
#include "app/pages/PageNavigation.h"
#include "app/pages/Webvora/WebViewControl.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SpecialteamButtons) {
  // The registered names are plain text, separate from the methods: renaming a method does not
  // change the name it is registered under.
  t.Handler("ButtonBackHome", &SpecialteamButtons::ButtonBackHome);
  t.Handler("BtuHyperopiaQuantification", &SpecialteamButtons::BtuHyperopiaQuantification);
  t.Handler("BtnClassicCase", &SpecialteamButtons::BtnClassicCase);
  t.Handler("ButVisualDevelopment", &SpecialteamButtons::ButVisualDevelopment);
  t.Handler("BtnDataDashboardUrl", &SpecialteamButtons::BtnDataDashboardUrl);
  t.Handler("BtnAiWebUrl", &SpecialteamButtons::BtnAiWebUrl);
  t.Handler("BtnPinPaiWebUrl", &SpecialteamButtons::BtnPinPaiWebUrl);
  t.Handler("ButCompanionAppA", &SpecialteamButtons::ButCompanionAppA);
  t.Handler("ButCompanionAppB", &SpecialteamButtons::ButCompanionAppB);
}

void SpecialteamButtons::ButtonBackHome() {
  // Page names are strings the compiler cannot check, so a renamed page has to be changed here by
  // hand.
  PageNavigation::SwitchTo("HomePage");
}
void SpecialteamButtons::BtuHyperopiaQuantification() {
  PageNavigation::SwitchTo("QuantitativeHyperopia");
}
void SpecialteamButtons::BtnClassicCase() {
  PageNavigation::SwitchTo("ClassicCase");
}
void SpecialteamButtons::ButVisualDevelopment() {
  PageNavigation::SwitchTo("VisualDevelopment");
}

// "Specialteam" is the page the web view returns to; VisualDevelopmentCtr::ButBackHomePage uses
// the same name, so the two must change together.
void SpecialteamButtons::OpenWebPage(const std::string& url, bool portrait) {
  WebViewControl::Open(url, portrait, "Specialteam");
}

void SpecialteamButtons::BtnDataDashboardUrl(std::string url) {
  OpenWebPage(url, false);
}
void SpecialteamButtons::BtnAiWebUrl(std::string url) {
  // This is the one web entry shown in portrait; the other two pass false.
  OpenWebPage(url, true);
}
void SpecialteamButtons::BtnPinPaiWebUrl(std::string url) {
  OpenWebPage(url, false);
}

// The desktop has no store app to take a market:// link: the listing opens as a web page, or the
// user is told where to get the app.
void SpecialteamButtons::ButCompanionAppA() {
  // Both app buttons share the tip and differ only in the listing they pass.
  UrlOpener::OpenStoreListing(HttpsConfig::CompanionAppA, NO_STORE_TIP);
}
void SpecialteamButtons::ButCompanionAppB() {
  UrlOpener::OpenStoreListing(HttpsConfig::CompanionAppB, NO_STORE_TIP);
}
