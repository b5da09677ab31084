/*
 * Ties tokens and phones to users through the store's tokens and users tables. IssueToken stores a
 * hash that RequireUser recomputes from the request header, so both must hash the token in the
 * same way. FindOrCreateUser builds on FindUser, looking again after its insert.
 */
#include "Auth.h"

#include "Crypto.h"
#include "Reply.h"

namespace devserver {

std::string IssueToken(ServerContext& ctx, std::int64_t userId) {
  std::string token = RandomToken();
  std::int64_t now = ctx.Now();
  ctx.store.Run(
      "INSERT INTO tokens(token_hash, user_id, expires_at, created_at) VALUES (?, ?, ?, ?)",
      {Sha256Hex(token), userId, now + ctx.options.tokenTtl, now});
  return token;
}

std::optional<User> RequireUser(ServerContext& ctx, const httplib::Request& req,
                                httplib::Response& res) {
  std::string token = req.get_header_value(kTokenHeader);
  if (!token.empty()) {
    auto row = ctx.store.QueryOne(
        "SELECT users.id, users.phone, tokens.expires_at FROM tokens "
        "JOIN users ON users.id = tokens.user_id WHERE tokens.token_hash = ?",
        {Sha256Hex(token)});
    // Expiry is exclusive: a token with expires_at 1000 works at 999 and is refused at 1000. The
    // join also gives no row once the user is deleted.
    if (row && Int(*row, 2) > ctx.Now()) return User{Int(*row, 0), Text(*row, 1)};
  }
  ReplyFail(res, codes::kLoginExpired, "登录已过期，请重新登录");
  return std::nullopt;
}

std::optional<User> FindUser(ServerContext& ctx, const std::string& phone) {
  auto row = ctx.store.QueryOne("SELECT id, phone FROM users WHERE phone = ?", {phone});
  if (!row) return std::nullopt;
  return User{Int(*row, 0), Text(*row, 1)};
}

std::optional<User> FindOrCreateUser(ServerContext& ctx, const std::string& phone) {
  if (auto user = FindUser(ctx, phone)) return user;
  // A phone ending in 1234 becomes 用户1234. Fewer than four characters would make substr throw, so
  // callers check the phone first.
  std::string shortName = "用户" + phone.substr(phone.size() - 4);
  // OR IGNORE skips a conflicting row instead of failing, and the lookup below then returns
  // whichever row exists.
  ctx.store.Run(
      "INSERT OR IGNORE INTO users(phone, name, nick_name, created_at) VALUES (?, ?, ?, ?)",
      {phone, shortName, shortName, ctx.Now()});
  return FindUser(ctx, phone);
}

}  // namespace devserver
