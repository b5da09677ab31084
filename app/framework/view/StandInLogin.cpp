/*
 * Backs the two buttons of the login scene. Each handler checks the typed text locally, fills a
 * small record, and posts it as JSON through HttpWeb. The reply arrives later in a callback that
 * captures nothing and works through singletons, so it does not depend on this component still
 * existing.
 */
#include "app/framework/view/StandInLogin.h"

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/OtherTool.h"
#include "app/pages/LoginRegister/LoginRegistMgr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(StandInLogin) {
  t.Field("PhoneInput", &StandInLogin::PhoneInput);
  t.Field("CodeInput", &StandInLogin::CodeInput);
  t.Handler("SendCode", &StandInLogin::SendCode);
  t.Handler("CodeLogin", &StandInLogin::CodeLogin);
}

namespace {
struct GetCodePlugin {
  std::string phone;
  std::string type = "1";
  LUMI_JSON_RECORD(GetCodePlugin, phone, type)
};
struct CodeLoginPlugin {
  std::string phone;
  std::string code;
  std::string userType = "13";
  std::string deviceType;
  LUMI_JSON_RECORD(CodeLoginPlugin, phone, code, userType, deviceType)
};

// An input field that is not set reads as empty text, so it ends in the same warning as a blank
// field.
std::string Typed(const engine::Handle<engine::InputField>& field) {
  return field ? field->GetText() : std::string();
}
}  // namespace

void StandInLogin::SendCode() {
  std::string phone = Typed(PhoneInput);
  if (phone.empty()) {
    OtherTool::TipWarning("检测手机号为空！");
    return;
  }
  GetCodePlugin plugin;
  plugin.phone = phone;
  HttpWeb::PostJson(HttpFromConfig::Make(
      "获取验证码", std::string(HttpsConfig::SendCode), JsonUploadStream::Of(plugin),
      [](HttpFromConfig&) { OtherTool::TipWarning("验证码已发送"); }, nullptr));
}

void StandInLogin::CodeLogin() {
  // Both texts are copied when the button is pressed, so typing afterwards does not change the
  // request.
  std::string phone = Typed(PhoneInput), code = Typed(CodeInput);
  if (phone.empty()) {
    OtherTool::TipWarning("检测手机号为空！");
    return;
  }
  if (code.empty()) {
    OtherTool::TipWarning("检测验证码为空！");
    return;
  }
  CodeLoginPlugin plugin;
  plugin.phone = phone;
  plugin.code = code;
  plugin.deviceType = VersionOSManager::GetInstance().GetVersionOSInfo();
  HttpWeb::PostJson(HttpFromConfig::Make(
      "验证码注册登录", std::string(HttpsConfig::CodeLogin), JsonUploadStream::Of(plugin),
      [](HttpFromConfig& config) {
        // The order of the conditions matters: InitLoginRegist runs for each reply handled here,
        // while the event is uploaded only if it returns true and a HotUpdateCtr exists. A refused
        // login therefore sends no event.
        if (LoginRegistMgr::GetInstance().InitLoginRegist(config.TextContent) &&
            HotUpdateCtr::Instance)
          HotUpdateCtr::Instance->UploadEvent(1);
      },
      nullptr));
}
