// SpecialteamButtons: the entries of the specialist-team page: its sub-pages, the hyperopia drill,
// three web pages (which return here) and the store pages of the two companion apps.
#pragma once
#include <string>

#include "engine/core/Component.h"

class SpecialteamButtons : public engine::Component {
 public:
  static constexpr const char* NO_STORE_TIP = "电脑版没有应用商店，请在手机上下载";

  void ButtonBackHome();
  void BtuHyperopiaQuantification();
  void BtnClassicCase();
  void ButVisualDevelopment();
  void BtnDataDashboardUrl(std::string url);
  void BtnAiWebUrl(std::string url);
  void BtnPinPaiWebUrl(std::string url);
  void ButCompanionAppA();
  void ButCompanionAppB();

 private:
  static void OpenWebPage(const std::string& url, bool portrait);
};
