/*
 * Turns calls to the development server into plain ApiReply values, so that tests compare fields
 * without handling transport errors or parse failures themselves. Post, PostEmpty and Get each
 * obtain a client from the server and pass its result through Read; LoginByCode chains two Posts
 * around the SMS code that the server writes out. The suite fixture keeps one server in a static
 * pointer, started before the first test and reset before each one, so tests share the process but
 * not its data.
 */
#include "ApiHelpers.h"

namespace lumi::testing {

namespace {

ApiReply Read(const httplib::Result& result) {
  ApiReply reply;
  reply.error = result.error();
  if (!result) return reply;
  reply.delivered = true;
  reply.status = result->status;
  reply.contentType = result->get_header_value("Content-Type");
  reply.raw = result->body;
  // The last argument turns exceptions off: an HTML or cut body gives a discarded value, and
  // `body`, `code` and `msg` keep their defaults.
  auto j = nlohmann::ordered_json::parse(reply.raw, nullptr, false);
  if (!j.is_discarded()) {
    reply.body = j;
    if (j.is_object()) {
      if (j.contains("code") && j["code"].is_number_integer()) reply.code = j["code"].get<int>();
      if (j.contains("msg") && j["msg"].is_string()) reply.msg = j["msg"].get<std::string>();
      if (j.contains("data")) reply.data = j["data"];
    }
  }
  return reply;
}

httplib::Headers TokenHeader(const std::string& token) {
  httplib::Headers h;
  // With no token the header is left out altogether, not sent empty.
  if (!token.empty()) h.emplace("X-Authorization-With", token);
  return h;
}

}  // namespace

ApiReply Post(DevServer& server, const std::string& path, const nlohmann::ordered_json& body,
              const std::string& token) {
  auto client = server.Client();
  return Read(client->Post(path.c_str(), TokenHeader(token), body.dump(),
                           "application/json; charset=utf-8"));
}

ApiReply PostEmpty(DevServer& server, const std::string& path, const std::string& token) {
  auto client = server.Client();
  return Read(
      client->Post(path.c_str(), TokenHeader(token), "", "application/json; charset=utf-8"));
}

ApiReply Get(DevServer& server, const std::string& path) {
  auto client = server.Client();
  client->set_url_encode(
      false);  // the target goes out exactly as given, as the app's client sends it
  return Read(client->Get(path.c_str()));
}

std::string LoginByCode(DevServer& server, const std::string& phone) {
  auto sent = Post(server, "/app/send_code", {{"phone", phone}, {"type", "1"}});
  if (sent.code != 200) return "";
  std::string code = server.WaitForSmsCode(phone);
  auto login = Post(server, "/app/code_register_login",
                    {{"phone", phone}, {"code", code}, {"userType", "13"}, {"deviceType", "{}"}});
  if (login.code != 200 || !login.data.is_object()) return "";
  return login.data.value("token", "");
}

DevServer* DevServerSuite::_server = nullptr;

void DevServerSuite::SetUpTestSuite() {
  _server = new DevServer();
  ASSERT_TRUE(_server->Start()) << _server->Error();
}

void DevServerSuite::TearDownTestSuite() {
  delete _server;
  _server = nullptr;
}

void DevServerSuite::SetUp() {
  // Catches a failed start, and also a test that stopped the shared server without starting it
  // again.
  ASSERT_NE(_server, nullptr);
  ASSERT_TRUE(_server->Running()) << _server->Error();
  ASSERT_TRUE(_server->Reset());
}

}  // namespace lumi::testing
