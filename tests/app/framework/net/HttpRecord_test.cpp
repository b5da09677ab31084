/*
 * Checks how HttpRecord turns records into JSON and back, using a small nested record with a field
 * of each kind. Writing keeps declaration order and puts null for an absent string. Reading is
 * lenient about what is missing, null or unknown, and then leaves the field's default, but a value
 * of the wrong type or range fails the whole read.
 */
#include "app/framework/tools/HttpRecord.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/JsonUploadStream.h"

namespace {

struct Inner {
  int n = 0;
  LUMI_JSON_RECORD(Inner, n)
};
// The defaults -1 and 0.5 are not zero, so a field that kept its default can be told from one that
// was zeroed.
struct Reply {
  AbsentString name;
  int count = -1;
  float ratio = 0.5f;
  bool flag = false;
  std::vector<Inner> items;
  Inner one;
  LUMI_JSON_RECORD(Reply, name, count, ratio, flag, items, one)
};

TEST(HttpRecordTest, BodiesKeepDeclarationOrderAndWriteAbsentAsNull) {
  Reply r;
  r.count = 3;
  r.items = {{1}, {2}};
  // The field one was never set and is still written, with its default n of 0.
  EXPECT_EQ(
      HttpRecord::Write(r),
      R"({"name":null,"count":3,"ratio":0.5,"flag":false,"items":[{"n":1},{"n":2}],"one":{"n":0}})");
  r.name = "小明";
  EXPECT_EQ(JsonUploadStream::Of(r)->ReadAll().rfind("{\"name\":\"小明\",\"count\":3,", 0), 0u);
}

// The integer rows sit right at the limits of int. 4294967496 is 2^32 + 200: cut to 32 bits it
// would read as 200, a believable value, so it has to fail. 200.0 is whole and passes, 200.7 does
// not. The same rule holds inside the nested record.
TEST(HttpRecordTest, RepliesReadLenientlyButAWrongTypeFails) {
  struct Case {
    const char* text;
    bool ok;
    int count;
    AbsentString name;
  } cases[] = {
      {R"({"count":5,"unknown":{"deep":[1,2]},"name":"a"})", true, 5, "a"},
      {R"({"name":null})", true, -1, std::nullopt},
      {R"({})", true, -1, std::nullopt},
      {R"({"count":null,"one":null,"items":null})", true, -1, std::nullopt},
      {R"({"count":"5"})", false, 0, std::nullopt},
      // An integer field takes only a whole number that fits it: no wrap-around, no truncation.
      {R"({"count":-2147483648})", true, std::numeric_limits<int>::min(), std::nullopt},
      {R"({"count":2147483647})", true, 2147483647, std::nullopt},
      {R"({"count":200.0})", true, 200, std::nullopt},
      {R"({"count":2147483648})", false, 0, std::nullopt},
      {R"({"count":-2147483649})", false, 0, std::nullopt},
      {R"({"count":4294967496})", false, 0, std::nullopt},
      {R"({"count":18446744073709551615})", false, 0, std::nullopt},
      {R"({"count":200.7})", false, 0, std::nullopt},
      {R"({"count":1e30})", false, 0, std::nullopt},
      {R"({"count":-1e30})", false, 0, std::nullopt},
      {R"({"one":{"n":4294967296}})", false, 0, std::nullopt},
      {R"({"name":5})", false, 0, std::nullopt},
      {R"({"flag":1})", false, 0, std::nullopt},
      {R"({"items":{"n":1}})", false, 0, std::nullopt},
      {R"({"one":[1]})", false, 0, std::nullopt},
      {R"([1,2,3])", false, 0, std::nullopt},
      {R"(<html>502</html>)", false, 0, std::nullopt},
      {"", false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    auto r = HttpRecord::Read<Reply>(c.text);
    EXPECT_EQ(r.Ok(), c.ok) << c.text;
    // A failed read has no value to compare, so the count and name in those rows are never looked
    // at.
    if (!r.Ok() || !c.ok) continue;
    EXPECT_EQ(r.Value().count, c.count) << c.text;
    EXPECT_EQ(r.Value().name, c.name) << c.text;
    // No row sends ratio, so it must still have its default.
    EXPECT_FLOAT_EQ(r.Value().ratio, 0.5f) << c.text;
  }
  auto nested = HttpRecord::Read<Reply>(R"({"items":[{"n":4},{"x":1}],"one":{"n":9}})");
  ASSERT_TRUE(nested);
  ASSERT_EQ(nested.Value().items.size(), 2u);
  EXPECT_EQ(nested.Value().items[0].n, 4);
  // The second item has only an unknown key, so it still becomes an item, with n at its default.
  EXPECT_EQ(nested.Value().items[1].n, 0);
  EXPECT_EQ(nested.Value().one.n, 9);
}

}  // namespace
