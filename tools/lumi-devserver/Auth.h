// Auth: login tokens. A token is handed out once at login and stored only as its SHA-256; the
// header "X-Authorization-With" carries it back. Routes that act for a user call RequireUser.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <httplib.h>

#include "ServerContext.h"

namespace devserver {

inline constexpr const char* kTokenHeader = "X-Authorization-With";

struct User {
  std::int64_t id = 0;
  std::string phone;
};

// A new token for the user, valid for the configured lifetime.
std::string IssueToken(ServerContext& ctx, std::int64_t userId);
// The user of the request's token; a missing, unknown or expired token answers the envelope
// with code 401 and gives nothing.
std::optional<User> RequireUser(ServerContext& ctx, const httplib::Request& req,
                                httplib::Response& res);
// The user with this phone, created when missing (registration by code).
std::optional<User> FindOrCreateUser(ServerContext& ctx, const std::string& phone);
std::optional<User> FindUser(ServerContext& ctx, const std::string& phone);

}  // namespace devserver
