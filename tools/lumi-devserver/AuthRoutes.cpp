/*
 * Serves the account routes, each of which checks its input before it changes the store. SendCode
 * writes a hashed code to the codes table, and ConsumeCode later spends it for CodeLogin or
 * ForgetPassword, with the purpose keeping the two uses apart. Both logins finish by issuing a new
 * token and returning it with the profile that LoginResult reads. WriteOff instead starts from an
 * existing token and removes the account's rows.
 */
#include "AuthRoutes.h"

#include "Auth.h"
#include "Crypto.h"
#include "Reply.h"
#include "ServerLog.h"

namespace devserver {

namespace {

constexpr int kCodeDigits = 6;
constexpr int kMaxCodeAttempts = 5;
// A limit in bytes, since it is compared with std::string::size().
constexpr size_t kMaxDeviceInfo = 16 * 1024;

// Purposes of a code, the request's `type`: "1" login or registration, "2" password.
constexpr const char* kPurposeLogin = "1";
constexpr const char* kPurposePassword = "2";

// The code stays text so that leading zeros count: "004217" passes, while "4217" fails on its
// length.
bool IsCodeFormat(const std::string& code) {
  if (code.size() != kCodeDigits) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks `code` against the newest unused code of the phone and purpose and uses it up when it
// matches. "" on success, else the message for the user.
std::string ConsumeCode(ServerContext& ctx, const std::string& phone, const std::string& purpose,
                        const std::string& code) {
  std::string error;
  // Lookup, check and update share one transaction, so the row judged is the row changed. Each
  // path returns true, even a refusal, because the increment of attempts for a wrong code has to
  // be kept; the outcome travels in `error`.
  ctx.store.Transaction([&] {
    auto row = ctx.store.QueryOne(
        "SELECT id, code_hash, expires_at, attempts FROM codes WHERE phone = ? AND purpose = ? "
        "AND used = 0 ORDER BY id DESC LIMIT 1",
        {phone, purpose});
    if (!row) {
      error = "请先获取验证码";
      return true;
    }
    std::int64_t id = Int(*row, 0);
    if (Int(*row, 2) <= ctx.Now()) {
      error = "验证码已过期，请重新获取";
      return true;
    }
    // Checked before the hash, so attempts 0 to 4 still allow a comparison. The fifth wrong code
    // raises the count to 5, and from then on even the right code is refused until a new one is
    // sent.
    if (Int(*row, 3) >= kMaxCodeAttempts) {
      error = "验证码错误次数过多，请重新获取";
      return true;
    }
    if (Text(*row, 1) != Sha256Hex(code)) {
      ctx.store.Run("UPDATE codes SET attempts = attempts + 1 WHERE id = ?", {id});
      error = "验证码错误";
      return true;
    }
    ctx.store.Run("UPDATE codes SET used = 1 WHERE id = ?", {id});
    return true;
  });
  return error;
}

// Reads the row again by id, so a login reply carries what the store holds now. A missing row
// gives JSON null instead of a partial profile, and uid goes out as text although the column is an
// integer.
Json LoginResult(ServerContext& ctx, std::int64_t userId, const std::string& token) {
  auto row = ctx.store.QueryOne(
      "SELECT id, phone, name, gender, age, head_img, nick_name FROM users WHERE id = ?", {userId});
  if (!row) return nullptr;
  return Json{{"token", token},
              {"uid", std::to_string(Int(*row, 0))},
              {"phone", Text(*row, 1)},
              {"name", Text(*row, 2)},
              {"gender", Text(*row, 3)},
              {"age", Text(*row, 4)},
              {"headImg", ctx.MediaUrl(Text(*row, 5))},
              {"nickName", Text(*row, 6)}};
}

// Reads and checks the phone of a request record; false after answering the failure.
bool ReadPhone(const nlohmann::json& body, httplib::Response& res, std::string& phone) {
  std::string error;
  if (!ReadString(body, "phone", phone, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return false;
  }
  if (phone.empty()) {
    ReplyFail(res, codes::kBadInput, "请输入手机号");
    return false;
  }
  if (!IsValidPhone(phone)) {
    ReplyFail(res, codes::kBadInput, "手机号格式不正确");
    return false;
  }
  return true;
}

// A missing or wrongly typed field and a malformed code get the same message, so the reader's own
// error text is dropped. False means the failure has already been answered, and the caller must
// just return.
bool ReadCode(const nlohmann::json& body, httplib::Response& res, std::string& code) {
  std::string error;
  if (!ReadString(body, "code", code, error) || !IsCodeFormat(code)) {
    ReplyFail(res, codes::kBadInput, "请输入6位数字验证码");
    return false;
  }
  return true;
}

void SendCode(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string phone, type, error;
  if (!ReadPhone(*body, res, phone)) return;
  if (!ReadString(*body, "type", type, error) ||
      (type != kPurposeLogin && type != kPurposePassword)) {
    ReplyFail(res, codes::kBadInput, "验证码类型错误");
    return;
  }
  std::int64_t now = ctx.Now();
  auto last = ctx.store.QueryOne(
      "SELECT created_at FROM codes WHERE phone = ? AND purpose = ? ORDER BY id DESC LIMIT 1",
      {phone, type});
  // With an interval of 60 and a last code created at 1000, requests are refused up to 1059 and
  // accepted at 1060. The query ignores `used`, so a code that was already spent still holds back
  // the next one. An interval of 0 or less turns the limit off.
  if (last && ctx.options.codeInterval > 0 && Int(*last, 0) + ctx.options.codeInterval > now) {
    ReplyFail(res, codes::kTooMany, "验证码发送过于频繁，请稍后再试");
    return;
  }
  // A configured smsCode replaces the random one. It has to be six digits, or ReadCode will refuse
  // it at login.
  std::string code = ctx.options.smsCode.empty() ? RandomDigits(kCodeDigits) : ctx.options.smsCode;
  // Retiring the old codes and adding the new one belong together: a failure between them would
  // leave the phone with no usable code.
  ctx.store.Transaction([&] {
    // Only the newest code of a phone and purpose counts.
    ctx.store.Run("UPDATE codes SET used = 1 WHERE phone = ? AND purpose = ?", {phone, type});
    ctx.store.Run(
        "INSERT INTO codes(phone, purpose, code_hash, expires_at, created_at) VALUES (?, ?, ?, ?, "
        "?)",
        {phone, type, Sha256Hex(code), now + ctx.options.codeTtl, now});
    return true;
  });
  // The log is where the plain code can be read, because the table keeps only its hash.
  LogLine("SMS code for " + phone + " (type " + type + "): " + code + ", valid " +
          std::to_string(ctx.options.codeTtl) + " s");
  ReplyOk(res, nullptr, "验证码已发送");
}

void CodeLogin(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string phone, code, userType, deviceType, error;
  if (!ReadPhone(*body, res, phone) || !ReadCode(*body, res, code)) return;
  if (!ReadString(*body, "userType", userType, error) ||
      !ReadString(*body, "deviceType", deviceType, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  if (deviceType.size() > kMaxDeviceInfo) {
    ReplyFail(res, codes::kBadInput, "设备信息过长");
    return;
  }
  // Spending the code comes after the other fields have passed, so a request refused for a bad
  // field costs neither the code nor an attempt.
  if (auto message = ConsumeCode(ctx, phone, kPurposeLogin, code); !message.empty()) {
    ReplyFail(res, codes::kBadInput, message);
    return;
  }
  auto user = FindOrCreateUser(ctx, phone);
  if (!user) {
    ReplyFail(res, codes::kServerError, "注册失败，请稍后再试");
    return;
  }
  ctx.store.Run("UPDATE users SET user_type = ?, device_info = ? WHERE id = ?",
                {userType, deviceType, user->id});
  LogLine("code login of user " + std::to_string(user->id));
  // IssueToken runs first, as an argument of LoginResult, so the token row is stored before the
  // profile is read and the reply is built.
  ReplyOk(res, LoginResult(ctx, user->id, IssueToken(ctx, user->id)), "登录成功");
}

void PasswordLogin(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string phone, password, userType, error;
  if (!ReadPhone(*body, res, phone)) return;
  if (!ReadString(*body, "password", password, error) ||
      !ReadString(*body, "userType", userType, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  if (password.empty()) {
    ReplyFail(res, codes::kBadInput, "请输入密码");
    return;
  }
  // A user registered by code has no password hash until one is set. The NULL test below therefore
  // stands before VerifyPassword, which needs a stored hash to compare with.
  auto row = ctx.store.QueryOne("SELECT id, password_hash FROM users WHERE phone = ?", {phone});
  // One message for an unknown phone, a phone without password and a wrong password.
  if (!row || IsNull(*row, 1) || !VerifyPassword(password, Text(*row, 1))) {
    ReplyFail(res, codes::kBadInput, "手机号或密码错误");
    return;
  }
  std::int64_t id = Int(*row, 0);
  ctx.store.Run("UPDATE users SET user_type = ? WHERE id = ?", {userType, id});
  LogLine("password login of user " + std::to_string(id));
  ReplyOk(res, LoginResult(ctx, id, IssueToken(ctx, id)), "登录成功");
}

void ForgetPassword(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string phone, code, password, userType, error;
  if (!ReadPhone(*body, res, phone) || !ReadCode(*body, res, code)) return;
  if (!ReadString(*body, "password", password, error) ||
      !ReadString(*body, "userType", userType, error)) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  // The password rule is tested before the code is consumed, so a user whose new password is
  // refused can try again with the same code.
  if (auto rule = CheckPassword(password); !rule.empty()) {
    ReplyFail(res, codes::kBadInput, rule);
    return;
  }
  if (auto message = ConsumeCode(ctx, phone, kPurposePassword, code); !message.empty()) {
    ReplyFail(res, codes::kBadInput, message);
    return;
  }
  // The code proves the phone, so a phone without an account gets one with this password.
  auto user = FindOrCreateUser(ctx, phone);
  if (!user) {
    ReplyFail(res, codes::kServerError, "设置密码失败，请稍后再试");
    return;
  }
  ctx.store.Run("UPDATE users SET password_hash = ? WHERE id = ?",
                {HashPassword(password), user->id});
  LogLine("password set for user " + std::to_string(user->id));
  ReplyOk(res, nullptr, "密码设置成功");
}

void WriteOff(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  // Codes are tied to the phone and not to the user id, so they need their own delete; otherwise a
  // pending code would outlive the account. `user` is a copy, which keeps its id usable for the
  // log line after the row is gone.
  ctx.store.Transaction([&] {
    ctx.store.Run("DELETE FROM codes WHERE phone = ?", {user->phone});
    ctx.store.Run("DELETE FROM tokens WHERE user_id = ?", {user->id});
    ctx.store.Run("DELETE FROM users WHERE id = ?", {user->id});
    return true;
  });
  LogLine("account of user " + std::to_string(user->id) + " written off");
  ReplyOk(res, nullptr, "账号已注销");
}

}  // namespace

void RegisterAuthRoutes(Router& router) {
  router.Handle(Method::Post, "/app/send_code", SendCode);
  router.Handle(Method::Post, "/app/code_register_login", CodeLogin);
  router.Handle(Method::Post, "/app/login", PasswordLogin);
  router.Handle(Method::Post, "/app/forget_password", ForgetPassword);
  router.Handle(Method::Post, "/app/user_write_off", WriteOff);
}

}  // namespace devserver
