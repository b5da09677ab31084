// LoginRegistMgr: the app's login. Its first GetInstance() restores the saved login (preference
// "MyUserAutomaticLogin") into GameStatic; a saved text that is not a login record with a token is
// deleted with a warning and the app stays logged out. InitLoginRegist stores the login of a
// successful login reply and opens "HomePage"; a reply without data or token is a failed login
// (nothing stored, no switch). DeleteMyUserInfoGameStatic logs out and opens "LoginRegister".
#pragma once
#include <string>

#include "app/framework/tools/Singleton.h"

class LoginRegistMgr : public Singleton<LoginRegistMgr> {
 public:
  static constexpr const char* PrefKey = "MyUserAutomaticLogin";
  static constexpr const char* FailedLoginTip = "登录失败，请稍后重试";

  LoginRegistMgr();

  // `data` is the whole reply text of a login request. True when the login was stored.
  bool InitLoginRegist(const std::string& data);
  void DeleteMyUserInfoGameStatic();
  bool IsMyUserInfoGameStatic() const;

 private:
  void Restore();
};
