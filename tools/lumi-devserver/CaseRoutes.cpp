/*
 * Answers the case list by checking the token, then the request fields, then running a count and a
 * row query. Both queries share one WHERE text and one parameter list, so `total` and the listed
 * rows follow the same filters.
 */
#include "CaseRoutes.h"

#include <cctype>

#include "Auth.h"
#include "Reply.h"

namespace devserver {

namespace {

constexpr size_t kSignLength = 21;
constexpr std::int64_t kMaxFilterCode = 99;
constexpr std::int64_t kMaxPageSize = 500;

// A configured caseSign must match exactly. Without one, only the form is checked: 21 alphanumeric
// characters.
bool SignAccepted(const ServerContext& ctx, const std::string& sign) {
  if (!ctx.options.caseSign.empty()) return sign == ctx.options.caseSign;
  if (sign.size() != kSignLength) return false;
  // The unsigned type matters, because isalnum is undefined for negative char values such as UTF-8
  // bytes.
  for (unsigned char c : sign)
    if (!std::isalnum(c)) return false;
  return true;
}

void ClassicCases(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!RequireUser(ctx, req, res)) return;
  auto body = ReadBody(req, res);
  if (!body) return;
  std::string error, sign;
  std::int64_t type = 0, pageNum = 0, pageSize = 0;
  // Filter keys of the request record, in the order of the columns they select on.
  const char* filterKeys[] = {"age",       "typesOfAmblyopia", "singleDoubleEyes",
                              "trainTime", "severity",         "progress"};
  std::int64_t filters[6] = {};
  bool ok = ReadInt(*body, "type", type, error) && ReadString(*body, "sign", sign, error) &&
            ReadInt(*body, "pageNum", pageNum, error) &&
            ReadInt(*body, "pageSize", pageSize, error);
  // Stops at the first bad field, so `error` still describes that one.
  for (int i = 0; ok && i < 6; ++i) ok = ReadInt(*body, filterKeys[i], filters[i], error);
  if (!ok) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  if (type != 1 && type != 2) {
    ReplyFail(res, codes::kBadInput, "案例类型错误");
    return;
  }
  for (auto f : filters)
    if (f < 0 || f > kMaxFilterCode) {
      ReplyFail(res, codes::kBadInput, "筛选条件错误");
      return;
    }
  if (!SignAccepted(ctx, sign)) {
    ReplyFail(res, codes::kBadInput, "签名校验失败");
    return;
  }
  // Page number and size come together or not at all: 0 and 0 lists everything, 2 and 20 gives a
  // page, 2 and 0 is refused.
  if (pageNum < 0 || pageSize < 0 || pageSize > kMaxPageSize || (pageNum > 0) != (pageSize > 0)) {
    ReplyFail(res, codes::kBadInput, "分页参数错误");
    return;
  }
  const std::string where =
      " FROM cases WHERE type = ? AND (? = 0 OR age_code = ?) AND (? = 0 OR amblyopia_code = ?) "
      "AND (? = 0 OR eyes_code = ?) AND (? = 0 OR train_time_code = ?) "
      "AND (? = 0 OR severity_code = ?) AND (? = 0 OR progress_code = ?)";
  std::vector<SqlValue> params{type};
  // Each filter is bound twice, for the "? = 0" switch and for the comparison, so the order of
  // filterKeys must match the columns in `where`.
  for (auto f : filters) {
    params.emplace_back(f);
    params.emplace_back(f);
  }
  // Must run before the two paging values are appended, since this statement has no placeholders
  // for them. Page 3 of size 20 then becomes LIMIT 20 OFFSET 40.
  auto total = ctx.store.QueryOne("SELECT COUNT(*)" + where, params);
  params.emplace_back(pageSize > 0 ? pageSize : -1);  // LIMIT -1: no limit
  params.emplace_back(pageSize > 0 ? (pageNum - 1) * pageSize : 0);
  auto rows =
      ctx.store.Query("SELECT img, age, name" + where + " ORDER BY id LIMIT ? OFFSET ?", params);
  auto list = Json::array();
  for (const auto& row : rows)
    list.push_back(
        {{"img", ctx.MediaUrl(Text(row, 0))}, {"age", Text(row, 1)}, {"name", Text(row, 2)}});
  Json reply = {{"code", codes::kOk},
                {"msg", "操作成功"},
                {"data", std::move(list)},
                {"total", total ? Int(*total, 0) : 0}};
  ReplyJson(res, reply);
}

}  // namespace

void RegisterCaseRoutes(Router& router) {
  router.Handle(Method::Post, "/app/classicCaseList", ClassicCases);
}

}  // namespace devserver
