// LoginRegistConfig: the records of the login: the saved login (stored as JSON text with the keys
// "Token" and "Phone" in this order) and the reply of the code and password logins.
#pragma once
#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpRecord.h"

struct LoginRegistConfig {
  struct MyUserInfoGameStatic {
    AbsentString Token;
    AbsentString Phone;
    LUMI_JSON_RECORD(MyUserInfoGameStatic, Token, Phone)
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
