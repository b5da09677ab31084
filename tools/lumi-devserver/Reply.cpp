/*
 * Writes JSON replies and reads and checks request input for the route handlers. A handler first
 * gets an object from ReadBody, then pulls fields out with the Read functions, which report a
 * wrong type through error and leave the reply to the caller. Absent and null fields are not
 * errors: they give empty text or zero.
 */
#include "Reply.h"

#include <regex>

namespace devserver {

// The HTTP status stays 200 whatever the code, so a client learns of a failure from the envelope.
void ReplyEnvelope(httplib::Response& res, int code, const std::string& msg, Json data) {
  Json body = {{"code", code}, {"msg", msg}, {"data", std::move(data)}};
  res.status = 200;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void ReplyJson(httplib::Response& res, const Json& body, int status) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

std::optional<nlohmann::json> ReadBody(const httplib::Request& req, httplib::Response& res) {
  // A blank body becomes an empty object, so the handler sees absent fields instead of a format
  // error.
  bool blank = req.body.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank) return nlohmann::json::object();
  // The false argument turns parse exceptions off; bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(req.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // The failure reply is written here, so a caller that gets nullopt just returns.
    ReplyFail(res, codes::kBadInput, "请求数据格式错误");
    return std::nullopt;
  }
  return j;
}

bool ReadString(const nlohmann::json& body, const char* key, std::string& out, std::string& error) {
  out.clear();
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("字段") + key + "格式错误";
    return false;
  }
  out = it->get<std::string>();  // the JSON reader has already refused invalid UTF-8
  return true;
}

bool ReadInt(const nlohmann::json& body, const char* key, std::int64_t& out, std::string& error) {
  out = 0;
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return true;
  if (it->is_number_integer()) {
    out = it->get<std::int64_t>();
    return true;
  }
  if (it->is_number_float()) {
    double d = it->get<double>();
    if (d == static_cast<double>(static_cast<std::int64_t>(d))) {
      out = static_cast<std::int64_t>(d);
      return true;
    }
  }
  error = std::string("字段") + key + "格式错误";
  return false;
}

bool ReadNumber(const nlohmann::json& body, const char* key, double& out, std::string& error) {
  out = 0;
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_number()) {
    error = std::string("字段") + key + "格式错误";
    return false;
  }
  out = it->get<double>();
  return true;
}

// The whole text must match: 11 digits, the first 1 and the second 3 to 9.
bool IsValidPhone(const std::string& phone) {
  static const std::regex pattern("1[3-9][0-9]{9}");
  return std::regex_match(phone, pattern);
}

// Returns the message to show, or empty text when the password is acceptable.
std::string CheckPassword(const std::string& password) {
  if (password.size() < 6 || password.size() > 20) return "密码长度须为6到20位";
  for (unsigned char c : password)
    if (c <= 0x20 || c >= 0x7f) return "密码只能包含字母、数字和符号，不能有空格";
  return "";
}

// Counts code points: one ASCII letter and one Chinese character take four bytes and give 2.
// Malformed text gives -1, which passes a test against a maximum alone.
long Utf8Length(const std::string& text) {
  long count = 0;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return -1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
    i += n;
    ++count;
  }
  return count;
}

}  // namespace devserver
