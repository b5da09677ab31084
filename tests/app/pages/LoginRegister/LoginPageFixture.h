// LoginPageFixture: the app started on a fresh data folder (or with the preferences BeforeStart
// sets) and run until the login page has loaded; the page's object paths.
#pragma once
#include "engine/ui/Toggle.h"
#include "tests/support/PageFixture.h"

namespace logintest {

using pagetest::ReadFile;
namespace fs = std::filesystem;

class LoginPageFixture : public pagetest::PageFixture {
 public:
  static constexpr const char* PAGE = "Canvas/LoginRegister";
  static constexpr const char* PHONE = "Canvas/LoginRegister/Phone";
  static constexpr const char* CODE = "Canvas/LoginRegister/CodeRow/Code";
  static constexpr const char* BUT_CODE = "Canvas/LoginRegister/CodeRow/ButCode";
  static constexpr const char* PASSWORD = "Canvas/LoginRegister/Password";
  static constexpr const char* CONSENT = "Canvas/LoginRegister/Consent/TogglePolicy";
  static constexpr const char* LOGIN = "Canvas/LoginRegister/Login";
  static constexpr const char* TO_PASSWORD = "Canvas/LoginRegister/Modes/ToPassword";
  static constexpr const char* TO_CODE = "Canvas/LoginRegister/Modes/ToCode";
  static constexpr const char* POLICY_POP = "Canvas/LoginRegister/PolicyPop";
  static constexpr const char* AGREE = "Canvas/LoginRegister/PolicyPop/Panel/Buttons/Agree";
  static constexpr const char* PANEL = "Canvas/LoginRegister/SetPassword";
  static constexpr const char* VIEWER = "Canvas/LoginRegister/AgreementPolicy";

 protected:
  void SetUp() override {
    BeforeStart();
    StartApp("LoginRegister");
  }
  // Runs before the first scene (preferences of an earlier run).
  virtual void BeforeStart() {}

  void Consent(bool on) {
    auto* t = ToggleAt(CONSENT);
    ASSERT_TRUE(t);
    t->SetIsOn(on);
  }
  int BackendHits() {
    int n = 0;
    for (const char* p :
         {"/app/send_code", "/app/code_register_login", "/app/login", "/app/forget_password"})
      n += server->Hits(p);
    return n;
  }
};

}  // namespace logintest
