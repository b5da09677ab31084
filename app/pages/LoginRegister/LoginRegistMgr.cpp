/*
 * Keeps the login in two places that must agree: GameStatic for the running app and one preference
 * for the next start. Construction copies the preference into GameStatic, a login reply writes
 * both, and logging out clears both. The token decides: without one, neither a saved record nor a
 * reply counts as a login.
 */
#include "app/pages/LoginRegister/LoginRegistMgr.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/model/request/SetActiveRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "app/pages/LoginRegister/LoginRegistConfig.h"
#include "engine/core/Log.h"

LoginRegistMgr::LoginRegistMgr() {
  Restore();
}

void LoginRegistMgr::Restore() {
  if (!LocalPrefs::HasKey(PrefKey)) return;
  auto saved =
      HttpRecord::Read<LoginRegistConfig::MyUserInfoGameStatic>(LocalPrefs::GetString(PrefKey));
  // An unreadable text and a record with an empty token end the same way. Deleting the key keeps
  // the next start from meeting the same text and warning again.
  if (!saved || IsNullOrEmpty(saved.Value().Token)) {
    // The text itself holds a token at best; it is never logged.
    engine::Log::Warning("the saved login is not readable and was deleted; starting logged out");
    LocalPrefs::DeleteKey(PrefKey);
    return;
  }
  GameStatic::User_token = Str(saved.Value().Token);
  GameStatic::User_phone = Str(saved.Value().Phone);
  GameStatic::IsLogin = true;
}

bool LoginRegistMgr::InitLoginRegist(const std::string& data) {
  auto reply = HttpRecord::Read<LoginRegistConfig::LoginRegistData>(data);
  // The order matters: each test makes the next one legal, from a parsed reply to its data to the
  // token inside. The phone is not required.
  if (!reply || !reply.Value().data || IsNullOrEmpty(reply.Value().data->token)) {
    engine::Log::Warning("login reply without user data or token: not logged in");
    OtherTool::TipWarning(FailedLoginTip);
    return false;
  }
  const auto& user = *reply.Value().data;
  GameStatic::User_token = Str(user.token);
  GameStatic::User_phone = Str(user.phone);
  GameStatic::IsLogin = true;
  LoginRegistConfig::MyUserInfoGameStatic saved{user.token, AbsentString(Str(user.phone))};
  // Saved before the page switch is requested, so the login is complete in both places by the time
  // the home page can ask for it.
  LocalPrefs::SetString(PrefKey, HttpRecord::Write(saved));
  // A login change must reach its page even when a switch is under way.
  if (AssetPackageRequest::Instance)
    AssetPackageRequest::Instance->UpdatePackageWhenFree("HomePage");
  return true;
}

void LoginRegistMgr::DeleteMyUserInfoGameStatic() {
  GameStatic::IsLogin = false;
  GameStatic::User_token = "";
  GameStatic::User_phone = "";
  LocalPrefs::DeleteKey(PrefKey);
  // The popup stack is emptied before the switch, so it does not carry panels of the page being
  // left over to the login page.
  if (SetActiveRequest::Instance) SetActiveRequest::Instance->ClearObject();
  if (AssetPackageRequest::Instance)
    AssetPackageRequest::Instance->UpdatePackageWhenFree("LoginRegister");
}

bool LoginRegistMgr::IsMyUserInfoGameStatic() const {
  return GameStatic::IsLogin;
}
