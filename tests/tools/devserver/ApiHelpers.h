// Helpers for the stand-in server's tests: backend calls in the app's form (JSON POST with the
// token header when logged in), envelope reading, and the code-login road to a token.
#pragma once
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/DevServer.h"

namespace lumi::testing {

struct ApiReply {
  bool delivered = false;  // a whole HTTP reply arrived
  httplib::Error error = httplib::Error::Success;
  int status = 0;
  std::string contentType;
  std::string raw;
  nlohmann::ordered_json body;  // null when the reply is not JSON
  int code = 0;                 // envelope code, 0 when absent
  std::string msg;
  nlohmann::ordered_json data;
};

ApiReply Post(DevServer& server, const std::string& path, const nlohmann::ordered_json& body,
              const std::string& token = "");
// A POST without a body (the app's home-data, teacher-list and write-off requests).
ApiReply PostEmpty(DevServer& server, const std::string& path, const std::string& token = "");
// A GET of `path` sent exactly as given (no escaping added).
ApiReply Get(DevServer& server, const std::string& path);

// Send code, read it from the log, log in by code; "" when any step fails.
std::string LoginByCode(DevServer& server, const std::string& phone);

// One server for a whole test suite, reset before each test.
class DevServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static DevServer& Server() { return *_server; }

 private:
  static DevServer* _server;
};

}  // namespace lumi::testing
