/*
 * Accepts a batch of clicks from a logged-in user, turns the JSON items into Click records while
 * checking them, and stores them in one transaction. Parsing finishes before the first insert, so
 * a bad item at the end still stops the whole batch.
 */
#include "ClickLogRoutes.h"

#include <regex>

#include "Auth.h"
#include "Reply.h"

namespace devserver {

namespace {

constexpr size_t kMaxBatch = 2000;
constexpr long kMaxName = 128;

struct Click {
  std::string chinaName, buttonName, clickTime;
};

// "yyyy/dd/MM HH:mm:ss": year, day, month, 24-hour time.
bool IsClickTime(const std::string& t) {
  // Static, so the pattern is compiled once. The day comes before the month: "2024/25/12 08:05:09"
  // matches, while "2024/12/25 08:05:09" does not, as 25 is no month.
  static const std::regex pattern(
      "[0-9]{4}/(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2]) ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
  return std::regex_match(t, pattern);
}

void SubmitClickLog(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  auto body = ReadBody(req, res);
  if (!body) return;
  auto list = body->find("clickLog");
  if (list == body->end() || !list->is_array() || list->empty()) {
    ReplyFail(res, codes::kBadInput, "点击日志为空");
    return;
  }
  if (list->size() > kMaxBatch) {
    ReplyFail(res, codes::kBadInput, "点击日志过多");
    return;
  }
  std::string phone, source, error;
  if (!ReadString(*body, "phone", phone, error) || !ReadString(*body, "source", source, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  std::string device;
  // Device data is optional, and null counts as absent. Even an empty object dumps to "{}", so an
  // empty `device` can only mean absent and is stored as NULL below.
  if (auto d = body->find("version0S"); d != body->end() && !d->is_null()) {
    if (!d->is_object()) {
      ReplyFail(res, codes::kBadInput, "设备信息格式错误");
      return;
    }
    device = d->dump();
  }
  std::vector<Click> clicks;
  for (const auto& item : *list) {
    Click c;
    // The object test comes first because the readers look up keys in the item. Names are limited
    // by UTF-8 length instead of bytes, and chinaName may be empty while buttonName may not.
    if (!item.is_object() || !ReadString(item, "chinaName", c.chinaName, error) ||
        !ReadString(item, "buttonName", c.buttonName, error) ||
        !ReadString(item, "clickTime", c.clickTime, error) || c.buttonName.empty() ||
        Utf8Length(c.chinaName) > kMaxName || Utf8Length(c.buttonName) > kMaxName) {
      ReplyFail(res, codes::kBadInput, "点击日志格式错误");
      return;
    }
    if (!IsClickTime(c.clickTime)) {
      ReplyFail(res, codes::kBadInput, "点击时间格式错误");
      return;
    }
    clicks.push_back(std::move(c));
  }
  // Read once, so the whole batch shares one received_at.
  std::int64_t now = ctx.Now();
  ctx.store.Transaction([&] {
    for (const auto& c : clicks)
      ctx.store.Run(
          "INSERT INTO click_logs(user_id, phone, source, china_name, button_name, click_time, "
          "device_info, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {user->id, phone, source, c.chinaName, c.buttonName, c.clickTime,
           device.empty() ? SqlValue(nullptr) : SqlValue(device), now});
    return true;
  });
  ReplyOk(res, nullptr, "提交成功");
}

}  // namespace

void RegisterClickLogRoutes(Router& router) {
  router.Handle(Method::Post, "/app/generalClickLog", SubmitClickLog);
}

}  // namespace devserver
