// The page endpoints of the stand-in server: home data, vision answer, lead form, teachers and
// ratings, click logs, and what the server records of a request.
#include <gtest/gtest.h>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

// Calls the /app endpoints with the token of a freshly created user and checks both the reply and
// what the server holds afterwards. SetUp makes the user and keeps the token; Records, ClickLogs,
// Hits and LastRequest then show the stored side. Rating and ClickBatch build bodies that the
// server accepts, and the case tables alter them to get refused ones. Stored records are compared
// with exact counts, so a test needs to begin without records of the kind it counts.
constexpr const char* kPhone = "13800138000";

class PagesTest : public DevServerSuite {
 protected:
  // The base SetUp comes before the first use of Server(). A fatal assertion here makes gtest skip
  // the test body, so no test runs with an empty token.
  void SetUp() override {
    DevServerSuite::SetUp();
    _token = Server().CreateUser(kPhone);
    ASSERT_FALSE(_token.empty());
  }
  std::string _token;
};

// The scores are parameters because most cases vary them; other fields are changed afterwards on a
// copy.
nlohmann::ordered_json Rating(const std::string& teacher, double service, double parent,
                              double baby) {
  return {{"type", "1"},
          {"teacherName", teacher},
          {"nickName", "乐乐妈妈"},
          {"serviceQuality", service},
          {"parentExperience", parent},
          {"babyLike", baby},
          {"evaluation", "很好"},
          {"channel", "Zelvino"},
          {"phone", kPhone}};
}

// Returns a copy of the first entry with this name, or a JSON null if there is none. Two nulls
// compare equal, so comparing two lookups means something only for a name known to be in the list.
nlohmann::ordered_json FindTeacher(const nlohmann::ordered_json& list, const std::string& name) {
  for (const auto& t : list)
    if (t["name"] == name) return t;
  return nullptr;
}

TEST_F(PagesTest, HomeDataFollowTheVisionAnswer) {
  auto home = PostEmpty(Server(), "/app/user_home_page", _token);
  ASSERT_EQ(home.code, 200) << home.raw;
  EXPECT_EQ(home.data["visionLabels"], false);
  ASSERT_TRUE(home.data["customerLink"].is_string());
  ASSERT_TRUE(home.data["customerLinkCode"].is_string());
  // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
  // with".
  EXPECT_EQ(
      home.data["customerLinkCode"].get<std::string>().rfind(Server().BaseUrl() + "/QelShuXue/", 0),
      0u);
  // Get takes a path, so the base URL is cut off the front of the absolute link.
  auto page =
      Get(Server(), home.data["customerLink"].get<std::string>().substr(Server().BaseUrl().size()));
  EXPECT_EQ(page.status, 200);

  // The refused answers go first: an empty or null label must leave the flag false, which could
  // not be seen once a good answer has turned it true.
  EXPECT_EQ(Post(Server(), "/app/user_vision_labels", {{"visionLabels", ""}}, _token).code, 400);
  EXPECT_EQ(Post(Server(), "/app/user_vision_labels", {{"visionLabels", nullptr}}, _token).code,
            400);
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", _token).data["visionLabels"], false);
  EXPECT_EQ(Post(Server(), "/app/user_vision_labels", {{"visionLabels", "近视"}}, _token).code,
            200);
  EXPECT_EQ(PostEmpty(Server(), "/app/user_home_page", _token).data["visionLabels"], true);
  // The home page shows only a flag; the text itself is read from the user record, where the key
  // is visionLabel without the final s.
  EXPECT_EQ(Server().Records("users")[0]["visionLabel"], "近视");
}

TEST_F(PagesTest, LeadForm) {
  struct Case {
    const char* name;
    nlohmann::ordered_json body;
    bool accepted;
  };
  // The parameters are JSON values, not strings, so that a case can pass null or a number where
  // text is expected.
  auto lead = [](nlohmann::ordered_json phone, nlohmann::ordered_json wx,
                 nlohmann::ordered_json age) {
    return nlohmann::ordered_json{{"registerPhone", kPhone},
                                  {"phone", phone},
                                  {"wx", wx},
                                  {"age", age},
                                  {"source", "Zelvino"}};
  };
  // Only the phone has to be filled in; wx and age may be empty or null. The bad phone has 9
  // digits instead of 11, and the long age has 17 characters.
  const Case cases[] = {
      {"all fields", lead("13900139000", "lele_mama", "6岁"), true},
      {"only the phone", lead("13900139000", "", ""), true},
      {"null optional fields", lead("13900139000", nullptr, nullptr), true},
      {"empty phone", lead("", "wx", "6"), false},
      {"bad phone", lead("139001390", "wx", "6"), false},
      {"phone as number", lead(13900139000LL, "wx", "6"), false},
      {"age too long", lead("13900139000", "wx", std::string(17, '9')), false},
  };
  // Counts the accepted forms so far. It rises to 3 over the first three cases and stays there,
  // which shows that a refused form leaves no record.
  size_t stored = 0;
  for (const auto& c : cases) {
    auto reply = Post(Server(), "/app/fromSubmitInfo", c.body, _token);
    EXPECT_EQ(reply.code == 200, c.accepted) << c.name << ": " << reply.raw;
    if (c.accepted) ++stored;
    EXPECT_EQ(Server().Records("leads").size(), stored) << c.name;
  }
  auto first = Server().Records("leads")[0];
  EXPECT_EQ(first["registerPhone"], kPhone);
  EXPECT_EQ(first["wx"], "lele_mama");
  EXPECT_EQ(first["age"], "6岁");
  EXPECT_EQ(first["source"], "Zelvino");
}

TEST_F(PagesTest, TeacherListCarriesMediaAndAveragedScores) {
  auto reply = PostEmpty(Server(), "/app/teacher_info_evaluation_list", _token);
  ASSERT_EQ(reply.code, 200) << reply.raw;
  ASSERT_TRUE(reply.data["realityShowVideo"].is_string());
  const auto& list = reply.data["list"];
  ASSERT_GE(list.size(), 3u);
  bool someWithoutVideo = false;
  for (const auto& t : list) {
    // The keys are compared as a list, so their order in the reply counts as well as their names.
    std::vector<std::string> keys;
    for (auto& [k, v] : t.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "coverImage", "introductionImage", "voice",
                                              "video", "overallScore", "serviceQuality",
                                              "parentExperience", "babyLike"}));
    for (const char* k : {"overallScore", "serviceQuality", "parentExperience", "babyLike"}) {
      ASSERT_TRUE(t[k].is_number()) << k;
      EXPECT_GE(t[k].get<double>(), 0.0);
      EXPECT_LE(t[k].get<double>(), 5.0);
    }
    EXPECT_EQ(t["coverImage"].get<std::string>().rfind(Server().BaseUrl() + "/QelShuXue/", 0), 0u);
    // A teacher without a video still has the key, with an empty string as its value.
    someWithoutVideo = someWithoutVideo || t["video"] == "";
  }
  EXPECT_TRUE(someWithoutVideo) << "the samples include a teacher without a video";

  // A new rating moves that teacher's averages and nobody else's.
  std::string name = list[0]["name"];
  auto before = reply.data["list"];
  // The service score of 0 pulls that average down. The single star for babyLike is needed because
  // a rating with no stars at all is refused.
  ASSERT_EQ(Post(Server(), "/app/submit_teacher_evaluation", Rating(name, 0, 0, 1), _token).code,
            200);
  auto after = PostEmpty(Server(), "/app/teacher_info_evaluation_list", _token).data["list"];
  EXPECT_LT(FindTeacher(after, name)["serviceQuality"].get<double>(),
            FindTeacher(before, name)["serviceQuality"].get<double>());
  // Whole entries are compared, so the second teacher's scores and media must all be unchanged.
  EXPECT_EQ(FindTeacher(after, list[1]["name"]), FindTeacher(before, list[1]["name"]));
}

TEST_F(PagesTest, RatingsAndReportsAreChecked) {
  // The name is taken from the server's own list, since a rating for an unknown teacher is
  // refused.
  std::string teacher =
      PostEmpty(Server(), "/app/teacher_info_evaluation_list", _token).data["list"][0]["name"];
  // The body is taken by value, so each case gets an altered copy and the original stays as it
  // was.
  auto with = [&](nlohmann::ordered_json body, const char* key, nlohmann::ordered_json value) {
    body[key] = value;
    return body;
  };
  // A type "2" body passes with null names and zero stars, which a type "1" rating may not have.
  // Its evaluation must not be empty, yet three spaces are enough.
  nlohmann::ordered_json report = {
      {"type", "2"},         {"teacherName", nullptr}, {"nickName", nullptr},
      {"serviceQuality", 0}, {"parentExperience", 0},  {"babyLike", 0},
      {"evaluation", "   "}, {"channel", "Zelvino"},   {"phone", kPhone}};
  struct Case {
    const char* name;
    nlohmann::ordered_json body;
    bool accepted;
  };
  // Scores of 0, 0 and 2.5 pass, so one group with stars is enough and halves are allowed; 6 and
  // -1 fall outside the range of 0 to 5.
  const Case cases[] = {
      {"full rating", Rating(teacher, 5, 4, 3), true},
      {"one star group", Rating(teacher, 0, 0, 2.5), true},
      {"unknown teacher", Rating("不存在的老师", 5, 5, 5), false},
      {"no nickname", with(Rating(teacher, 5, 5, 5), "nickName", ""), false},
      {"no comment", with(Rating(teacher, 5, 5, 5), "evaluation", ""), false},
      {"no stars", Rating(teacher, 0, 0, 0), false},
      {"too many stars", Rating(teacher, 6, 5, 5), false},
      {"negative stars", Rating(teacher, -1, 5, 5), false},
      {"stars as text", with(Rating(teacher, 5, 5, 5), "babyLike", "5"), false},
      {"unknown type", with(Rating(teacher, 5, 5, 5), "type", "3"), false},
      {"report of blanks", report, true},
      {"empty report", with(report, "evaluation", ""), false},
  };
  size_t stored = 0;
  for (const auto& c : cases) {
    auto reply = Post(Server(), "/app/submit_teacher_evaluation", c.body, _token);
    EXPECT_EQ(reply.code == 200, c.accepted) << c.name << ": " << reply.raw;
    stored += c.accepted;
    EXPECT_EQ(Server().Records("evaluations").size(), stored) << c.name;
  }
  // The last record is the report of blanks, because the empty report sent after it was refused.
  // Its nulls and spaces are kept as sent, without trimming.
  auto records = Server().Records("evaluations");
  EXPECT_EQ(records.back()["type"], "2");
  EXPECT_TRUE(records.back()["teacherName"].is_null());
  EXPECT_EQ(records.back()["evaluation"], "   ");
}

// The default time puts the day before the month: 2026/18/12 is 18 December. The same date written
// 2026/12/18 is refused, as 18 is then read as the month.
nlohmann::ordered_json ClickBatch(int n, const std::string& time = "2026/18/12 09:05:03") {
  // array() makes this an empty list instead of null when n is 0, as the "empty list" case needs.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"chinaName", "视力检测"},
                    {"buttonName", "BtnVisualTest" + std::to_string(i)},
                    {"clickTime", time}});
  nlohmann::ordered_json device = {{"version", "软件版本号:1.0.0"},
                                   {"platform", "获取平台:Android"}};
  return {{"clickLog", list}, {"version0S", device}, {"phone", kPhone}, {"source", "Zelvino"}};
}

TEST_F(PagesTest, ClickLogBatchesAreStoredWhole) {
  ASSERT_EQ(Post(Server(), "/app/generalClickLog", ClickBatch(11), _token).code, 200);
  auto logs = Server().ClickLogs();
  ASSERT_EQ(logs.size(), 11u);
  EXPECT_EQ(logs[0]["chinaName"], "视力检测");
  EXPECT_EQ(logs[10]["buttonName"], "BtnVisualTest10");
  EXPECT_EQ(logs[0]["clickTime"], "2026/18/12 09:05:03");
  // Phone, source and device are sent once for the batch but are found on the stored record.
  EXPECT_EQ(logs[0]["phone"], kPhone);
  EXPECT_EQ(logs[0]["source"], "Zelvino");
  // The device details go out as an object and are stored as a string of JSON, so they have to be
  // parsed again.
  auto device = nlohmann::json::parse(logs[0]["version0S"].get<std::string>());
  EXPECT_EQ(device["platform"], "获取平台:Android");

  struct Case {
    const char* name;
    nlohmann::ordered_json body;
  };
  auto broken = ClickBatch(3);
  // Only the third record is bad. The two good ones before it must not be stored either, so the
  // count stays at 11.
  broken["clickLog"][2]["buttonName"] = 7;
  const Case refused[] = {
      {"month 18 in the month place", ClickBatch(2, "2026/12/18 09:05:03")},
      {"ISO time", ClickBatch(2, "2026-12-18T09:05:03")},
      {"empty list", ClickBatch(0)},
      {"one bad record", broken},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Post(Server(), "/app/generalClickLog", c.body, _token).code, 400) << c.name;
    EXPECT_EQ(Server().ClickLogs().size(), 11u) << c.name << ": a refused batch stores nothing";
  }
}

TEST_F(PagesTest, LastRequestKeepsHeadersAndTheBodyAsSent) {
  const std::string body = R"({"visionLabels":"远视","extra":1})";
  // A bare client is used so that the test itself sets the exact body and Content-Type to compare
  // with the recorded ones.
  auto client = Server().Client();
  httplib::Headers headers = {{"X-Authorization-With", _token}};
  auto res =
      client->Post("/app/user_vision_labels", headers, body, "application/json; charset=utf-8");
  ASSERT_TRUE(res);
  int hits = Server().Hits("/app/user_vision_labels");
  EXPECT_EQ(hits, 1);
  auto last = Server().LastRequest("/app/user_vision_labels");
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->method, "POST");
  EXPECT_EQ(last->body, body);
  // The header went out as X-Authorization-With, so this also shows that the lookup ignores case.
  EXPECT_EQ(last->Header("x-authorization-with"), _token);
  EXPECT_EQ(last->Header("Content-Type"), "application/json; charset=utf-8");
  // A path that was not requested gives no value and a count of 0.
  EXPECT_FALSE(Server().LastRequest("/app/login").has_value());
  EXPECT_EQ(Server().Hits("/app/login"), 0);
}

}  // namespace
}  // namespace lumi::testing
