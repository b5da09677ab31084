// Classic cases of the stand-in server: kinds, filters, the sample sizes around one app page of
// 70 cards, and the optional server-side paging.
#include <gtest/gtest.h>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

constexpr const char* kSign = "Lumi0sign0for0cases01";  // 21 letters and digits

// A zero filter means no restriction, so CaseQuery(2) asks for the whole list of type 2. The
// filters are positional: CaseQuery(2, 0, 1, 0, 0, 1) sets typesOfAmblyopia and severity to 1 and
// leaves the rest open.
nlohmann::ordered_json CaseQuery(int type, int age = 0, int kind = 0, int eyes = 0, int time = 0,
                                 int severity = 0, int progress = 0) {
  return {{"type", type},
          {"age", age},
          {"typesOfAmblyopia", kind},
          {"singleDoubleEyes", eyes},
          {"trainTime", time},
          {"severity", severity},
          {"progress", progress},
          {"sign", kSign}};
}

class CasesTest : public DevServerSuite {
 protected:
  void SetUp() override {
    // The base step comes first because it resets the server; a user created before it would be
    // lost with its token.
    DevServerSuite::SetUp();
    _token = Server().CreateUser("13800138000");
    ASSERT_FALSE(_token.empty());
  }
  ApiReply Query(const nlohmann::ordered_json& body) {
    return Post(Server(), "/app/classicCaseList", body, _token);
  }
  std::string _token;
};

TEST_F(CasesTest, SamplesOfBothKindsWithCaseRecords) {
  auto amblyopia = Query(CaseQuery(2));
  ASSERT_EQ(amblyopia.code, 200) << amblyopia.raw;
  ASSERT_TRUE(amblyopia.data.is_array());
  EXPECT_GT(amblyopia.data.size(), 140u) << "more than two app pages of 70";
  EXPECT_EQ(amblyopia.body["total"], amblyopia.data.size());
  for (const auto& c : amblyopia.data) {
    std::vector<std::string> keys;
    for (auto& [k, v] : c.items()) {
      keys.push_back(k);
      EXPECT_TRUE(v.is_string()) << k;
    }
    ASSERT_EQ(keys, (std::vector<std::string>{"img", "age", "name"}));
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(c["img"].get<std::string>().rfind(Server().BaseUrl() + "/QelShuXue/", 0), 0u);
  }
  auto strabismus = Query(CaseQuery(1));
  ASSERT_EQ(strabismus.code, 200);
  EXPECT_GT(strabismus.data.size(), 0u);
  EXPECT_NE(strabismus.data[0]["img"], amblyopia.data[0]["img"]);
}

TEST_F(CasesTest, SeededCountsAroundOnePage) {
  // 70 fills one app page exactly, 71 spills a single card onto a second, and 140 fills two. Each
  // call replaces the earlier seed rather than adding to it.
  for (int count : {0, 1, 70, 71, 140}) {
    ASSERT_TRUE(Server().SetCases(1, count));
    auto reply = Query(CaseQuery(1));
    ASSERT_EQ(reply.code, 200);
    EXPECT_EQ(reply.data.size(), static_cast<size_t>(count));
  }
  EXPECT_GT(Query(CaseQuery(2)).data.size(), 140u) << "the other kind is left alone";
}

TEST_F(CasesTest, FiltersNarrowTheList) {
  size_t all = Query(CaseQuery(2)).data.size();
  // Age groups 1, 2 and 3 are 3-5, 6-8 and 9-12 years and together cover every case.
  struct AgeGroup {
    int code, lowest, highest;
  };
  size_t sum = 0;
  for (auto g : {AgeGroup{1, 3, 5}, AgeGroup{2, 6, 8}, AgeGroup{3, 9, 12}}) {
    auto reply = Query(CaseQuery(2, g.code));
    ASSERT_EQ(reply.code, 200);
    EXPECT_GT(reply.data.size(), 0u);
    for (const auto& c : reply.data) {
      int age = std::stoi(c["age"].get<std::string>());
      EXPECT_GE(age, g.lowest);
      EXPECT_LE(age, g.highest);
    }
    // The age ranges do not overlap, so a sum equal to the full count means that no case is
    // missing from the groups.
    sum += reply.data.size();
  }
  EXPECT_EQ(sum, all);
  size_t one = Query(CaseQuery(2, 0, 1)).data.size();
  // Adds severity to the filter above. The strictly smaller result shows that filters combine, and
  // the check against zero that the samples hold a match for both.
  size_t two = Query(CaseQuery(2, 0, 1, 0, 0, 1)).data.size();
  EXPECT_LT(one, all);
  EXPECT_LT(two, one);
  EXPECT_GT(two, 0u);
  // An unknown positive code is a valid question with an empty answer; a negative one is refused,
  // as RequestsAreChecked shows.
  EXPECT_EQ(Query(CaseQuery(2, 9)).data.size(), 0u) << "a code that no case has";
}

TEST_F(CasesTest, OptionalServerPaging) {
  auto all = Query(CaseQuery(2)).data;
  auto page = [&](int num, int size) {
    auto body = CaseQuery(2);
    body["pageNum"] = num;
    body["pageSize"] = size;
    return Query(body);
  };
  auto second = page(2, 70);
  ASSERT_EQ(second.code, 200);
  ASSERT_EQ(second.data.size(), 70u);
  // Pages count from 1, so page 2 of 70 starts at index (2 - 1) * 70 = 70. The total still counts
  // the whole list, not the page.
  EXPECT_EQ(second.data[0], all[70]);
  EXPECT_EQ(second.body["total"], all.size());
  auto third = page(3, 70);
  // Holds only while the samples number 141 to 210. With 150, page 3 has 10 cases; with more than
  // 210 it would stop at 70 and this check would fail.
  EXPECT_EQ(third.data.size(), all.size() - 140);
  // A page past the end is empty, not an error, whereas a page number or size of 0 and a size of
  // 501 are refused.
  EXPECT_EQ(page(9, 70).data.size(), 0u);
  EXPECT_EQ(page(1, 0).code, 400);
  EXPECT_EQ(page(0, 10).code, 400);
  EXPECT_EQ(page(1, 501).code, 400);
}

TEST_F(CasesTest, RequestsAreChecked) {
  // Takes the body by value, so the caller's query is not altered. Passing nullptr keeps the key
  // and gives it a JSON null.
  auto with = [](nlohmann::ordered_json body, const char* key, nlohmann::ordered_json value) {
    body[key] = value;
    return body;
  };
  struct Case {
    const char* name;
    nlohmann::ordered_json body;
  };
  // The signature with a symbol still has 21 characters, so only its last character can cause the
  // refusal.
  const Case cases[] = {
      {"kind 3", CaseQuery(3)},
      {"kind missing", with(CaseQuery(2), "type", nullptr)},
      {"kind as text", with(CaseQuery(2), "type", "2")},
      {"negative filter", CaseQuery(2, -1)},
      {"short signature", with(CaseQuery(2), "sign", "abc")},
      {"signature with a symbol", with(CaseQuery(2), "sign", "Lumi0sign0for0cases0;")},
      {"no signature", with(CaseQuery(2), "sign", nullptr)},
  };
  for (const auto& c : cases) EXPECT_EQ(Query(c.body).code, 400) << c.name;
}

TEST(CasesSignTest, AConfiguredSignatureMustMatch) {
  DevServer server({{"--case-sign", kSign}, "", false});
  ASSERT_TRUE(server.Start()) << server.Error();
  std::string token = server.CreateUser("13800138000");
  EXPECT_EQ(Post(server, "/app/classicCaseList", CaseQuery(2), token).code, 200);
  auto other = CaseQuery(2);
  // Same length and kind of characters as the configured value, differing in the last digit: it is
  // refused for its value, not its form.
  other["sign"] = "Lumi0sign0for0cases02";
  EXPECT_EQ(Post(server, "/app/classicCaseList", other, token).code, 400);
}

}  // namespace
}  // namespace lumi::testing
