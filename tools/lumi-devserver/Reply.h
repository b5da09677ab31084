// Reply: the backend's reply envelope {"code", "msg", "data"} and the readers of request bodies.
// Replies keep the key order of the records (ordered JSON). Failures answer HTTP 200 with a
// failure code and a Chinese message, as the app shows `msg` to the user.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace devserver {

using Json = nlohmann::ordered_json;

namespace codes {
constexpr int kOk = 200;
constexpr int kBadInput = 400;
constexpr int kLoginExpired = 401;
constexpr int kNotFound = 404;
constexpr int kTooMany = 429;
constexpr int kServerError = 500;
}  // namespace codes

void ReplyEnvelope(httplib::Response& res, int code, const std::string& msg, Json data = nullptr);
inline void ReplyOk(httplib::Response& res, Json data = nullptr,
                    const std::string& msg = "操作成功") {
  ReplyEnvelope(res, codes::kOk, msg, std::move(data));
}
inline void ReplyFail(httplib::Response& res, int code, const std::string& msg) {
  ReplyEnvelope(res, code, msg);
}
// A plain JSON reply (control endpoints).
void ReplyJson(httplib::Response& res, const Json& body, int status = 200);

// The request body as a JSON object; an empty body reads as {}. Anything else answers the
// bad-input envelope and gives nothing.
std::optional<nlohmann::json> ReadBody(const httplib::Request& req, httplib::Response& res);

// Field readers of a request record. A missing key or null reads as "" / 0 (the app writes a null
// string as null); a value of another JSON type is an error with a message for the user.
bool ReadString(const nlohmann::json& body, const char* key, std::string& out, std::string& error);
bool ReadInt(const nlohmann::json& body, const char* key, std::int64_t& out, std::string& error);
bool ReadNumber(const nlohmann::json& body, const char* key, double& out, std::string& error);

// Mainland mobile number: 11 digits starting with 1 and a second digit from 3 to 9.
bool IsValidPhone(const std::string& phone);
// "" when the password is acceptable, else the message for the user.
std::string CheckPassword(const std::string& password);
// Length in Unicode code points of UTF-8 text; -1 when the text is not valid UTF-8.
long Utf8Length(const std::string& text);

}  // namespace devserver
