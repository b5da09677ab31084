/*
 * Checks and stores the contact form of a signed-in user. SubmitLead runs in stages that each end
 * the request on failure: user, body, field types, phone, lengths, and then a single insert. Each
 * accepted submission adds a new row, and an empty registerPhone is replaced by the account's
 * phone.
 */
#include "FormRoutes.h"

#include "Auth.h"
#include "Reply.h"

namespace devserver {

namespace {

constexpr long kMaxWx = 64;
constexpr long kMaxAge = 16;
constexpr long kMaxSource = 32;

void SubmitLead(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string registerPhone, phone, wx, age, source, error;
  // The chain stops at the first field of the wrong type, so error names that field. Absent or
  // null fields read as empty text and pass.
  bool ok = ReadString(*body, "registerPhone", registerPhone, error) &&
            ReadString(*body, "phone", phone, error) && ReadString(*body, "wx", wx, error) &&
            ReadString(*body, "age", age, error) && ReadString(*body, "source", source, error);
  if (!ok) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  if (phone.empty()) {
    ReplyFail(res, codes::kBadInput, "请输入手机号码");
    return;
  }
  if (!IsValidPhone(phone)) {
    ReplyFail(res, codes::kBadInput, "手机号格式不正确");
    return;
  }
  // Lengths are in characters, not bytes: 64 Chinese characters fit in wx although they take 192
  // bytes.
  if (Utf8Length(wx) > kMaxWx || Utf8Length(age) > kMaxAge || Utf8Length(source) > kMaxSource) {
    ReplyFail(res, codes::kBadInput, "填写内容过长");
    return;
  }
  // The account's phone is the token's; the body's copy is kept as sent.
  ctx.store.Run(
      "INSERT INTO leads(user_id, register_phone, phone, wx, age, source, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {user->id, registerPhone.empty() ? SqlValue(user->phone) : SqlValue(registerPhone), phone, wx,
       age, source, ctx.Now()});
  ReplyOk(res, nullptr, "提交成功");
}

}  // namespace

void RegisterFormRoutes(Router& router) {
  router.Handle(Method::Post, "/app/fromSubmitInfo", SubmitLead);
}

}  // namespace devserver
