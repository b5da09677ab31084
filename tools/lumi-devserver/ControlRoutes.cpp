/*
 * Lets a caller steer and inspect the running server over HTTP: inject faults, read request
 * history and stored records, move the clock, and prepare data or users. The handlers work on the
 * same ServerContext as the app routes, so a change here shows in the next app request. Those that
 * take a body read it through ControlBody, and failures are answered with a JSON error object and
 * an HTTP status instead of the app's reply envelope.
 */
#include "ControlRoutes.h"

#include "Auth.h"
#include "Crypto.h"
#include "Reply.h"
#include "Schema.h"
#include "ServerLog.h"

namespace devserver {

namespace {

// `columns` holds the output names in the order of the SELECT list, paired by position. A column
// added to `sql` needs its name at the same place here, or the values after it appear under the
// wrong keys.
struct RecordQuery {
  const char* kind;
  const char* sql;
  std::vector<const char*> columns;
};

// Fixed statements; the kind in the path only selects one of them.
const std::vector<RecordQuery>& RecordQueries() {
  // Built on the first call and then reused. Evaluations leave out the seeded rows, so the list
  // shows only those added later, and users report whether a password is set instead of its hash.
  static const std::vector<RecordQuery> queries = {
      {"log_reports",
       "SELECT id, api_version, phone, scene_name, message, stack_trace, version_os, query, "
       "received_at FROM log_reports ORDER BY id",
       {"id", "APIVersion", "Phone", "SceneName", "Message", "StackTrace", "VersionOS", "query",
        "receivedAt"}},
      {"click_logs",
       "SELECT id, user_id, phone, source, china_name, button_name, click_time, device_info, "
       "received_at FROM click_logs ORDER BY id",
       {"id", "userId", "phone", "source", "chinaName", "buttonName", "clickTime", "version0S",
        "receivedAt"}},
      {"leads",
       "SELECT id, user_id, register_phone, phone, wx, age, source, created_at FROM leads ORDER BY "
       "id",
       {"id", "userId", "registerPhone", "phone", "wx", "age", "source", "createdAt"}},
      {"evaluations",
       "SELECT id, type, teacher_name, nick_name, service_quality, parent_experience, baby_like, "
       "evaluation, channel, phone, user_id, created_at FROM evaluations WHERE seeded = 0 ORDER BY "
       "id",
       {"id", "type", "teacherName", "nickName", "serviceQuality", "parentExperience", "babyLike",
        "evaluation", "channel", "phone", "userId", "createdAt"}},
      {"users",
       "SELECT id, phone, user_type, name, nick_name, vision_label, device_info, "
       "password_hash IS NOT NULL, created_at FROM users ORDER BY id",
       {"id", "phone", "userType", "name", "nickName", "visionLabel", "deviceType", "hasPassword",
        "createdAt"}},
  };
  return queries;
}

// get_if returns a null pointer when the variant holds another type, so each test doubles as the
// type check. What is left, such as SQL NULL, becomes JSON null.
Json ToJson(const SqlValue& v) {
  if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}

std::optional<nlohmann::json> ControlBody(const httplib::Request& req, httplib::Response& res) {
  // A blank body counts as an empty object, so a POST without a body works where the fields are
  // optional.
  if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test turns into a 400.
  auto j = nlohmann::json::parse(req.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    ReplyJson(res, Json{{"error", "the body is not a JSON object"}}, 400);
    return std::nullopt;
  }
  return j;
}

// Readers that fall back instead of throwing when a key is missing or of another type.
std::string StringField(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// Only JSON integers are taken: 5 is read, while 5.0 and "5" give the fallback. Callers can pick a
// fallback outside their valid range to catch a missing field.
std::int64_t IntField(const nlohmann::json& j, const char* key, std::int64_t fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

// Returns void so that a handler can answer and leave in a single return statement.
void Error(httplib::Response& res, const std::string& message, int status = 400) {
  ReplyJson(res, Json{{"error", message}}, status);
}

void AddFault(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  Fault fault;
  std::string error;
  // The fault is logged and added only after it has parsed completely, so a bad request leaves the
  // active list unchanged. The reply shows the list after the addition.
  if (!FaultFromJson(*body, fault, error)) return Error(res, error);
  LogLine(std::string("control: fault ") + FaultKindName(fault.kind) + " on " + fault.path);
  ctx.faults.Add(fault);
  ReplyJson(res, ctx.faults.ToJson());
}

void ClearFaults(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  // A missing or non-string path is passed on as an empty string, not answered as an error.
  std::string path = StringField(*body, "path");
  ctx.faults.Clear(path);
  ReplyJson(res, ctx.faults.ToJson());
}

void Hits(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // With a path, the reply is that path's count alone; without one, it is the counts as a whole.
  if (req.has_param("path")) {
    std::string path = req.get_param_value("path");
    return ReplyJson(res, Json{{"path", path}, {"hits", ctx.requests.Hits(path)}});
  }
  ReplyJson(res, ctx.requests.HitsJson());
}

void Last(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto last = ctx.requests.Last(req.get_param_value("path"));
  if (!last) return Error(res, "no request on this path", 404);
  // Headers are listed as name and value pairs because a name may occur more than once in a
  // request, and an object could keep just one of them.
  auto headers = Json::array();
  for (const auto& [k, v] : last->headers) headers.push_back({{"name", k}, {"value", v}});
  ReplyJson(res, Json{{"method", last->method},
                      {"path", last->path},
                      {"target", last->target},
                      {"headers", headers},
                      {"body", last->body}});
}

void Records(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  std::string kind = req.matches[1].str();
  // The kind is compared with the fixed names and never becomes part of the SQL. A name that fits
  // the route's pattern but is not in the list falls through to the 404.
  for (const auto& q : RecordQueries()) {
    if (kind != q.kind) continue;
    auto list = Json::array();
    for (const auto& row : ctx.store.Query(q.sql)) {
      Json item = Json::object();
      // Bounded by both lengths, so a mismatch between names and columns cannot read past either
      // one.
      for (size_t i = 0; i < q.columns.size() && i < row.size(); ++i)
        item[q.columns[i]] = ToJson(row[i]);
      list.push_back(std::move(item));
    }
    return ReplyJson(res, list);
  }
  Error(res, "unknown record kind: " + kind, 404);
}

void Reset(ServerContext& ctx, const httplib::Request&, httplib::Response& res) {
  ctx.faults.Clear();
  ctx.requests.Clear();
  // Restores the stored data after the faults and the request history have been cleared, so a test
  // can start again without restarting the server.
  ResetData(ctx.store);
  LogLine("control: reset");
  ReplyJson(res, Json{{"ok", true}});
}

void Clock(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  // There is no fallback here: a missing, fractional or text value is an error, so a mistyped key
  // cannot pass as an advance of zero.
  auto it = body->find("advance");
  if (it == body->end() || !it->is_number_integer())
    return Error(res, "advance is a whole number of seconds");
  ctx.AdvanceClock(it->get<std::int64_t>());
  ReplyJson(res, Json{{"now", ctx.Now()}});
}

void ExpireTokens(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  std::string phone = StringField(*body, "phone");
  // RequireUser accepts a token only while expires_at is greater than now. At time 1000 the tokens
  // get 999 and fail on their next use, while their rows stay in place.
  std::int64_t past = ctx.Now() - 1;
  // Without a phone, the tokens of all users are expired. The statement does not look at the old
  // expiry, so tokens that had already run out are updated again.
  std::int64_t n = phone.empty() ? ctx.store.Run("UPDATE tokens SET expires_at = ?", {past})
                                 : ctx.store.Run(
                                       "UPDATE tokens SET expires_at = ? WHERE user_id IN "
                                       "(SELECT id FROM users WHERE phone = ?)",
                                       {past, phone});
  ReplyJson(res, Json{{"expired", n}});
}

void Cases(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  // The fallbacks 0 and -1 lie outside the accepted ranges, so a missing field is caught by the
  // same test as a wrong one.
  std::int64_t type = IntField(*body, "type", 0);
  std::int64_t count = IntField(*body, "count", -1);
  if ((type != 1 && type != 2) || count < 0 || count > 10000)
    return Error(res, "type 1 or 2, count 0 to 10000");
  // The range test above also makes these casts to int lossless.
  SeedCases(ctx.store, static_cast<int>(type), static_cast<int>(count));
  ReplyJson(res, Json{{"type", type}, {"count", count}});
}

void MakeUser(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ControlBody(req, res);
  if (!body) return;
  std::string phone = StringField(*body, "phone");
  std::string password = StringField(*body, "password");
  if (!IsValidPhone(phone)) return Error(res, "a valid phone is needed");
  // The password is optional, but one that is given is checked before the user is created, so a
  // refused password leaves no new account behind.
  if (!password.empty()) {
    if (auto rule = CheckPassword(password); !rule.empty()) return Error(res, rule);
  }
  auto user = FindOrCreateUser(ctx, phone);
  if (!user) return Error(res, "the user could not be created", 500);
  if (!password.empty())
    ctx.store.Run("UPDATE users SET password_hash = ? WHERE id = ?",
                  {HashPassword(password), user->id});
  // The token comes straight from IssueToken, without a code or password login, and works on the
  // app routes like any other. For a phone that already exists, the same account is reused and its
  // password changes only if one was sent.
  ReplyJson(res, Json{{"uid", std::to_string(user->id)}, {"token", IssueToken(ctx, user->id)}});
}

}  // namespace

void RegisterControlRoutes(Router& router) {
  ServerContext& ctx = router.Context();
  // Adapts a handler that takes the context to the two-argument form. The function is copied, but
  // the context is held by reference and must outlive the registered routes.
  auto bound = [&ctx](ContextHandler fn) {
    return [&ctx, fn](const httplib::Request& req, httplib::Response& res) { fn(ctx, req, res); };
  };
  router.HandleControl(Method::Get, "/__control/ping",
                       [](const httplib::Request&, httplib::Response& res) {
                         ReplyJson(res, Json{{"ok", true}});
                       });
  router.HandleControl(Method::Post, "/__control/fault", bound(AddFault));
  router.HandleControl(Method::Post, "/__control/faults/clear", bound(ClearFaults));
  router.HandleControl(Method::Get, "/__control/faults",
                       [&ctx](const httplib::Request&, httplib::Response& res) {
                         ReplyJson(res, ctx.faults.ToJson());
                       });
  router.HandleControl(Method::Get, "/__control/hits", bound(Hits));
  router.HandleControl(Method::Get, "/__control/last", bound(Last));
  // The group in the pattern is what Records reads as matches[1].
  router.HandleControl(Method::Get, "/__control/records/([a-z_]+)", bound(Records));
  router.HandleControl(Method::Post, "/__control/reset", bound(Reset));
  router.HandleControl(Method::Post, "/__control/clock", bound(Clock));
  router.HandleControl(Method::Post, "/__control/expire_tokens", bound(ExpireTokens));
  router.HandleControl(Method::Post, "/__control/cases", bound(Cases));
  router.HandleControl(Method::Post, "/__control/user", bound(MakeUser));
}

}  // namespace devserver
