/*
 * Stores each log report sent as a GET query in one log_reports row, with selected parameters in
 * their own columns and the whole query text beside them.
 */
#include "LogServiceRoutes.h"

#include "Reply.h"

namespace devserver {

namespace {

constexpr size_t kMaxField = 64 * 1024;

void Track(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // An absent key becomes NULL, while a key with an empty value is stored as empty text.
  auto param = [&](const char* key) -> SqlValue {
    if (!req.has_param(key)) return nullptr;
    std::string v = req.get_param_value(key);
    if (v.size() > kMaxField) v.resize(kMaxField);
    return v;
  };
  // Taken from the request target, so the stored query keeps its percent-encoding and also the
  // keys that have no column.
  size_t q = req.target.find('?');
  std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
  ctx.store.Run(
      "INSERT INTO log_reports(api_version, phone, scene_name, message, stack_trace, version_os, "
      "query, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {param("APIVersion"), param("Phone"), param("SceneName"), param("Message"),
       param("StackTrace"), param("VersionOS"), query, ctx.Now()});
  ReplyJson(res, Json{{"success", true}});
}

}  // namespace

void RegisterLogServiceRoutes(Router& router) {
  router.Handle(Method::Get, "/logstores/kivra/track", Track);
}

}  // namespace devserver
