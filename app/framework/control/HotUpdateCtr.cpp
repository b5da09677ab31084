#include "app/framework/control/HotUpdateCtr.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(HotUpdateCtr) { t.Field("AnalyticsKey", &HotUpdateCtr::AnalyticsKey); }

void HotUpdateCtr::StatusBarTip(const std::string& conent) { Requests.push_back("StatusBarTip:" + conent); }
void HotUpdateCtr::OpenNotReachable() { Requests.push_back("OpenNotReachable"); }
void HotUpdateCtr::OpenDateRequest() { Requests.push_back("OpenDateRequest"); }
void HotUpdateCtr::OpenLoginExpired() { Requests.push_back("OpenLoginExpired"); }
void HotUpdateCtr::WaitLoadActiveSet(bool isPopup) {
  Requests.push_back(std::string("WaitLoadActiveSet:") + (isPopup ? "1" : "0"));
}
void HotUpdateCtr::PackageLogError(const std::string& title, const std::string& content) {
  Requests.push_back("PackageLogError:" + title + "|" + content);
}
void HotUpdateCtr::LoadScenePanelSet(bool isActive) {
  Requests.push_back(std::string("LoadScenePanelSet:") + (isActive ? "1" : "0"));
}
void HotUpdateCtr::SetVersionProgressInfo(const std::string& msg, const std::string& ver,
                                          float progress) {
  Requests.push_back("SetVersionProgressInfo:" + msg + "|" + ver + "|" + std::to_string(progress));
}
void HotUpdateCtr::HotUpdateCanvasPortrait(bool isPortrait) {
  Requests.push_back(std::string("HotUpdateCanvasPortrait:") + (isPortrait ? "1" : "0"));
}
void HotUpdateCtr::InitGlobalConfig() { Requests.push_back("InitGlobalConfig"); }
void HotUpdateCtr::OpenGameTime() { Requests.push_back("OpenGameTime"); }
void HotUpdateCtr::WindowsPanelSet() { Requests.push_back("WindowsPanelSet"); }
void HotUpdateCtr::LoginExpiredPanelSet() { Requests.push_back("LoginExpiredPanelSet"); }
