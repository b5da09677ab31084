/*
 * Serves the home data, records the vision answer and offers a static contact page. VisionLabels
 * writes users.vision_label, and HomePage reads the same column back but reports only whether an
 * answer exists. Both act on the user that RequireUser returns, while the contact page asks for
 * none.
 */
#include "HomeRoutes.h"

#include "Auth.h"
#include "Reply.h"

namespace devserver {

namespace {

constexpr long kMaxLabelLength = 64;
constexpr const char* kContactPicture = "/QelShuXue/Picture/HomePage/customer_service.png";

void HomePage(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  auto row = ctx.store.QueryOne("SELECT vision_label FROM users WHERE id = ?", {user->id});
  // A missing row, a NULL label and an empty label all count as not answered.
  bool answered = row && !IsNull(*row, 0) && !Text(*row, 0).empty();
  // The default link repeats the path registered for ContactPage below, so the two must change
  // together.
  std::string link = ctx.options.customerLink.empty() ? ctx.publicBase + "/service/contact"
                                                      : ctx.options.customerLink;
  ReplyOk(res, Json{{"visionLabels", answered},
                    {"customerLinkCode", ctx.MediaUrl(kContactPicture)},
                    {"customerLink", link},
                    {"phone", user->phone}});
}

void VisionLabels(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string label, error;
  if (!ReadString(*body, "visionLabels", label, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  // ReadString also gives empty text for an absent or null field, so those cases end here. Storing
  // an empty label would make HomePage report the question as unanswered.
  if (label.empty()) {
    ReplyFail(res, codes::kBadInput, "请选择视力状况");
    return;
  }
  if (Utf8Length(label) > kMaxLabelLength) {
    ReplyFail(res, codes::kBadInput, "视力状况内容过长");
    return;
  }
  // A later answer replaces the earlier one.
  ctx.store.Run("UPDATE users SET vision_label = ? WHERE id = ?", {label, user->id});
  ReplyOk(res, nullptr, "提交成功");
}

void ContactPage(ServerContext&, const httplib::Request&, httplib::Response& res) {
  res.set_content(
      "<!DOCTYPE html>\n<html lang=\"zh\"><head><meta "
      "charset=\"utf-8\"><title>联系客服</title></head>"
      "<body><h1>联系客服</h1><p>这是本地开发服务器的客服页面。</p></body></html>\n",
      "text/html; charset=utf-8");
}

}  // namespace

void RegisterHomeRoutes(Router& router) {
  router.Handle(Method::Post, "/app/user_home_page", HomePage);
  router.Handle(Method::Post, "/app/user_vision_labels", VisionLabels);
  router.Handle(Method::Get, "/service/contact", ContactPage);
}

}  // namespace devserver
