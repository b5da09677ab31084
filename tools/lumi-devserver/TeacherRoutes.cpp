/*
 * Serves the teacher list with averaged scores and accepts new evaluations, both for logged-in
 * users only. A submission is read field by field, checked as a whole and then inserted, and each
 * step that fails ends the request. Type "1" is a rating of a teacher and type "2" a report that
 * carries only text and contact fields. Only type "1" rows enter the averages, so a new rating
 * shows in the next list while a report does not.
 */
#include "TeacherRoutes.h"

#include <cmath>

#include "Auth.h"
#include "Reply.h"

namespace devserver {

namespace {

constexpr const char* kTeamVideo = "/QelShuXue/Video/Teacher/team_show.mp4";
constexpr long kMaxNickName = 20;
constexpr long kMaxEvaluation = 500;

// Rounds to one decimal, with halves going away from zero: 4.25 becomes 42.5, then 43, then 4.3.
double Round1(double v) {
  return std::round(v * 10.0) / 10.0;
}

void TeacherList(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  if (!RequireUser(ctx, req, res)) return;
  // The type test belongs in the join condition: in a WHERE clause it would drop teachers without
  // ratings. Such teachers get NULL averages, which Real reads as 0.
  auto rows = ctx.store.Query(
      "SELECT t.name, t.cover_image, t.introduction_image, t.voice, t.video, "
      "AVG(e.service_quality), AVG(e.parent_experience), AVG(e.baby_like) "
      "FROM teachers t LEFT JOIN evaluations e ON e.teacher_name = t.name AND e.type = '1' "
      "GROUP BY t.id ORDER BY t.sort, t.id");
  auto list = Json::array();
  for (const auto& row : rows) {
    double service = Round1(Real(row, 5)), parent = Round1(Real(row, 6)),
           baby = Round1(Real(row, 7));
    // The overall score uses the unrounded averages. For 4.75, 4.25 and 4.25 it is 4.4, while
    // averaging the rounded 4.8, 4.3 and 4.3 would give 4.5.
    list.push_back({{"name", Text(row, 0)},
                    {"coverImage", ctx.MediaUrl(Text(row, 1))},
                    {"introductionImage", ctx.MediaUrl(Text(row, 2))},
                    {"voice", ctx.MediaUrl(Text(row, 3))},
                    {"video", ctx.MediaUrl(Text(row, 4))},
                    {"overallScore", Round1((Real(row, 5) + Real(row, 6) + Real(row, 7)) / 3.0)},
                    {"serviceQuality", service},
                    {"parentExperience", parent},
                    {"babyLike", baby}});
  }
  ReplyOk(res, Json{{"realityShowVideo", ctx.MediaUrl(kTeamVideo)}, {"list", std::move(list)}});
}

struct Evaluation {
  std::string type, teacherName, nickName, evaluation, channel, phone;
  // In the order service, parents, children, as the insert expects.
  double scores[3] = {};
};

// "" when the record is acceptable, else the message for the user.
std::string Check(ServerContext& ctx, const Evaluation& e) {
  if (e.type == "1") {
    if (!ctx.store.QueryOne("SELECT 1 FROM teachers WHERE name = ?", {e.teacherName}))
      return "老师不存在";
    if (e.nickName.empty()) return "请填写您的称呼";
    // Counted in code points, so 20 Chinese characters pass although they take 60 bytes.
    if (Utf8Length(e.nickName) > kMaxNickName) return "称呼过长";
    if (e.evaluation.empty()) return "请填写评价内容";
    if (Utf8Length(e.evaluation) > kMaxEvaluation) return "评价内容过长";
    // A missing score reads as 0, so single zeros are accepted, but at least one score must be
    // above 0: 0, 0, 3 passes and 0, 0, 0 does not.
    bool any = false;
    for (double s : e.scores) {
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // as well.
      if (!(s >= 0.0 && s <= 5.0)) return "评分须在0到5之间";
      any = any || s > 0.0;
    }
    return any ? "" : "请为老师打分";
  }
  // Teacher, nickname and scores are not checked for a report, as the insert does not store what
  // was sent for them.
  if (e.type == "2") {
    if (e.evaluation.empty()) return "请填写举报内容";
    if (Utf8Length(e.evaluation) > kMaxEvaluation) return "举报内容过长";
    return "";
  }
  return "评价类型错误";
}

void SubmitEvaluation(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto user = RequireUser(ctx, req, res);
  if (!user) return;
  auto body = ReadBody(req, res);
  if (!body) return;
  Evaluation e;
  std::string error;
  // The chain stops at the first field of a wrong type, so the message concerns that field.
  bool ok = ReadString(*body, "type", e.type, error) &&
            ReadString(*body, "teacherName", e.teacherName, error) &&
            ReadString(*body, "nickName", e.nickName, error) &&
            ReadNumber(*body, "serviceQuality", e.scores[0], error) &&
            ReadNumber(*body, "parentExperience", e.scores[1], error) &&
            ReadNumber(*body, "babyLike", e.scores[2], error) &&
            ReadString(*body, "evaluation", e.evaluation, error) &&
            ReadString(*body, "channel", e.channel, error) &&
            ReadString(*body, "phone", e.phone, error);
  if (!ok) {
    ReplyFail(res, codes::kBadInput, error);
    return;
  }
  if (auto message = Check(ctx, e); !message.empty()) {
    ReplyFail(res, codes::kBadInput, message);
    return;
  }
  bool rating = e.type == "1";
  // Optional text that is empty is stored as NULL. The return type is spelled out because the two
  // returns differ in type.
  auto nullable = [](const std::string& s) -> SqlValue {
    if (s.empty()) return nullptr;
    return s;
  };
  // The seeded column is left out and takes its default of 0, which tells this row from the sample
  // ratings.
  ctx.store.Run(
      "INSERT INTO evaluations(type, teacher_name, nick_name, service_quality, parent_experience, "
      "baby_like, evaluation, channel, phone, user_id, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {e.type, rating ? nullable(e.teacherName) : SqlValue(nullptr),
       rating ? nullable(e.nickName) : SqlValue(nullptr), rating ? e.scores[0] : 0.0,
       rating ? e.scores[1] : 0.0, rating ? e.scores[2] : 0.0, e.evaluation, nullable(e.channel),
       nullable(e.phone), user->id, ctx.Now()});
  ReplyOk(res, nullptr, "提交成功");
}

}  // namespace

// Both routes go through Handle, so they are recorded and can be given faults. The list is a POST
// too, although it only reads.
void RegisterTeacherRoutes(Router& router) {
  router.Handle(Method::Post, "/app/teacher_info_evaluation_list", TeacherList);
  router.Handle(Method::Post, "/app/submit_teacher_evaluation", SubmitEvaluation);
}

}  // namespace devserver
