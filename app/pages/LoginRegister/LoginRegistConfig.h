// LoginRegistConfig: the records of the login: the saved login (stored as JSON text with the keys
// "Token" and "Phone" in this order), the request bodies of the login page and the password panel
// (all strings, keys in declaration order) and the reply of the code and password logins.
#pragma once
#include <string>
#include "app/framework/config/GameStatic.h"

#include "app/framework/tools/HttpRecord.h"

struct LoginRegistConfig {
  struct MyUserInfoGameStatic {
    AbsentString Token;
    AbsentString Phone;
    LUMI_JSON_RECORD(MyUserInfoGameStatic, Token, Phone)
  };

  // Send-code request: `type` "1" for the login page, "2" for the password panel.
  struct GetCodePlugin {
    std::string phone;
    std::string type = "1";
    LUMI_JSON_RECORD(GetCodePlugin, phone, type)
  };

  // Code login, which registers an unknown phone; `deviceType` is the device record's JSON text.
  struct CodeLoginPlugin {
    std::string phone;
    std::string code;
    std::string userType = "13";
    std::string deviceType;
    LUMI_JSON_RECORD(CodeLoginPlugin, phone, code, userType, deviceType)
  };

  struct PasswordLoginPlugin {
    std::string phone;
    std::string password;
    std::string userType = "13";
    LUMI_JSON_RECORD(PasswordLoginPlugin, phone, password, userType)
  };

  // Sets a first password or resets a forgotten one, proven by a code of type "2".
  struct ModifyPasswordPlugin {
    std::string phone;
    std::string code;
    std::string password;
    std::string userType = "13";
    LUMI_JSON_RECORD(ModifyPasswordPlugin, phone, code, password, userType)
  };

  struct LoginRegistResult {
    AbsentString token;
    AbsentString uid;
    AbsentString phone;
    AbsentString name;
    AbsentString gender;
    AbsentString age;
    AbsentString headImg;
    AbsentString nickName;
    LUMI_JSON_RECORD(LoginRegistResult, token, uid, phone, name, gender, age, headImg, nickName)
  };

  struct LoginRegistData {
    std::optional<LoginRegistResult> data;
    LUMI_JSON_RECORD(LoginRegistData, data)
  };
};
