// The stand-in log service: error reports arrive as GET queries in the app's form and are stored
// with their decoded values.
#include <gtest/gtest.h>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

// Sends GET queries to the track path and compares what LogReports() returns with the values their
// form escapes stand for. Both tests expect an exact number of reports, so each needs to begin
// with none stored.
class LogServiceTest : public DevServerSuite {};

TEST_F(LogServiceTest, ReportsAreStoredDecodedAndInOrder) {
  struct Case {
    const char* query;  // after "APIVersion=0.6.0&", form-escaped as the app sends it
    const char* phone;
    const char* scene;
    const char* message;
    const char* stack;
  };
  // The first query covers + as a space, %3a as a colon and %0a as a newline, so its stack trace
  // becomes two lines. The second covers multi-byte UTF-8 and an escaped & and = (%26%3d), which
  // must land in Message instead of splitting the query.
  const Case cases[] = {
      {"Phone=&SceneName=LoginRegister&Message=NullReference+in+Start&StackTrace=at+A%3aB()%0aat+C&"
       "VersionOS=x",
       "", "LoginRegister", "NullReference in Start", "at A:B()\nat C"},
      {"Phone=13800138000&SceneName=HomePage&Message=%e5%8a%a0%e8%bd%bd%e5%a4%b1%e8%b4%a5%26%3d&"
       "StackTrace=&VersionOS="
       "%e7%94%a8%e6%88%b7%e6%89%8b%e6%9c%ba%3a13800138000%0a",
       "13800138000", "HomePage", "加载失败&=", ""},
  };
  for (const auto& c : cases) {
    auto reply = Get(Server(), std::string("/logstores/kivra/track?APIVersion=0.6.0&") + c.query);
    EXPECT_EQ(reply.status, 200) << c.query;
  }
  auto reports = Server().LogReports();
  ASSERT_EQ(reports.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(reports[i]["APIVersion"], "0.6.0");
    EXPECT_EQ(reports[i]["Phone"], c.phone) << "an empty phone is kept as empty";
    EXPECT_EQ(reports[i]["SceneName"], c.scene);
    EXPECT_EQ(reports[i]["Message"], c.message);
    EXPECT_EQ(reports[i]["StackTrace"], c.stack);
    // The raw query is kept beside the decoded fields, still escaped.
    EXPECT_EQ(reports[i]["query"], std::string("APIVersion=0.6.0&") + c.query);
  }
  EXPECT_EQ(reports[1]["VersionOS"], "用户手机:13800138000\n");
  EXPECT_EQ(Server().Hits("/logstores/kivra/track"), 2);
}

TEST_F(LogServiceTest, MissingKeysAreStoredAsAbsent) {
  EXPECT_EQ(Get(Server(), "/logstores/kivra/track?Message=only").status, 200);
  auto reports = Server().LogReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["Message"], "only");
  // A key missing from the query reads as null, unlike the sent but empty Phone= above, which
  // reads as "".
  EXPECT_TRUE(reports[0]["Phone"].is_null());
  EXPECT_TRUE(reports[0]["APIVersion"].is_null());
}

}  // namespace
}  // namespace lumi::testing
