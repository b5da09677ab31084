// Composite formatting and the text helpers: the exact texts that screens show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "app/framework/tools/PlatformUtility.h"
#include "app/framework/tools/StringUtility.h"
#include "engine/platform/Application.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using S = UtilityTool::StringUtility;

// Checks the exact text of formatting, short numbers, byte sizes, version digits and substring
// helpers. Tests run a table of inputs and expected texts in a loop and stream the input into the
// failure message, so a failing row names itself. Both format tables use this struct: a composite
// format, its arguments and the text that should come out. The tests share no state apart from the
// log, which the bad-format test records separately for each row.
struct FormatCase {
  const char* Format;
  std::vector<FormatArg> Args;
  const char* Expected;
};

TEST(StringUtilityFormat, FormatsItemsAsTheInvariantCultureDoes) {
  const FormatCase cases[] = {
      {"{0}/{1}", {"a", "b"}, "a/b"},
      {"{1}-{0}-{1}", {1, 2}, "2-1-2"},
      {"{0:f2}MB", {1.5f}, "1.50MB"},
      {"{0:F2}", {1.005f}, "1.00"},  // the float is just below 1.005
      {"{0:F2}", {1.125f}, "1.13"},  // an exact half goes away from zero
      {"{0:F2}", {-1.125f}, "-1.13"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F2}", {7}, "7.00"},
      {"{0:F}", {3.14159}, "3.14"},
      {"{0:F2}", {999.999f}, "1000.00"},
      {"{0:N2}", {1234.5}, "1,234.50"},
      {"{0:00}", {5}, "05"},
      {"{0:00}", {123}, "123"},
      {"{0:0000}", {2024}, "2024"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:0.##}", {1.5}, "1.5"},
      {"{0:0.##}", {2.0}, "2"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:0,.#K}", {1500}, "1.5K"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {1.0f / 3.0f}, "0.33333334"},
      {"{0}", {1.0 / 3.0}, "0.3333333333333333"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {0.00001}, "1E-05"},
      {"{0}", {0.0001}, "0.0001"},
      {"{0}", {1e15}, "1E+15"},
      {"{0}", {123456789012345.0}, "123456789012345"},
      {"{0}", {123456.0}, "123456"},
      {"{0}", {-0.5f}, "-0.5"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {true}, "True"},
      {"{0:F2}", {std::nanf("")}, "NaN"},
      {"{{{0}}}", {5}, "{5}"},
      {"[{0,5}|{1,-4}]", {"ab", 7}, "[   ab|7   ]"},
      {"{0:F2}", {"text ignores its format"}, "text ignores its format"},
      {"场景名字：{0}\n第{1}个", {"Home", 2}, "场景名字：Home\n第2个"},
  };
  for (const auto& c : cases) EXPECT_EQ(S::Format(c.Format, c.Args), c.Expected) << c.Format;
}

// A bad format is an answer, not an exception: TryFormat gives no value and Format gives an empty
// text. The rows cover an empty format, an index past the arguments ({1} with one argument), an
// unclosed and a stray brace, an index that is no number, D on a float, and X, which is rejected
// even for an integer.
TEST(StringUtilityFormat, BadFormatsGiveNothingAndALoggedError) {
  const FormatCase cases[] = {
      {"", {1}, ""},    {"{1}", {1}, ""},       {"{0", {1}, ""},      {"a}b", {1}, ""},
      {"{x}", {1}, ""}, {"{0:D2}", {1.5f}, ""}, {"{0:X}", {255}, ""},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each row keeps errors of earlier rows out of the count.
    tools_test::LogRecorder log;
    EXPECT_FALSE(S::TryFormat(c.Format, c.Args)) << c.Format;
    EXPECT_EQ(S::Format(c.Format, c.Args), "") << c.Format;
    // One error over both calls together, so TryFormat and Format must not each log the same
    // failure.
    EXPECT_EQ(log.Of(engine::LogType::Error).size(), 1u) << c.Format;
  }
}

// The overloads for one, two and three arguments must give the same text as the one taking a list;
// the last line goes through the list with four.
TEST(StringUtilityFormat, OverloadsAgree) {
  EXPECT_EQ(S::Format("<{0}>", "a"), "<a>");
  EXPECT_EQ(S::Format("{0}{1}", "a", 2), "a2");
  EXPECT_EQ(S::Format("{0}{1}{2}", "a", 2, 3.5), "a23.5");
  EXPECT_EQ(S::Format("{0}{1}{2}{3}", {"a", 2, 3.5, "d"}), "a23.5d");
}

// Each thread has its own builder: formatting on two threads at once mixes nothing.
TEST(StringUtilityFormat, ThreadsDoNotShareTheBuilder) {
  // Failures are counted rather than asserted inside the thread. The tag appears before and after
  // the number, so text from the other thread would spoil the comparison.
  auto run = [](const char* tag, int& bad) {
    for (int i = 0; i < 3000; ++i)
      if (S::Format("{0}:{1}:{0}", tag, i) !=
          std::string(tag) + ":" + std::to_string(i) + ":" + tag)
        ++bad;
  };
  int badA = 0, badB = 0;
  // std::thread copies its arguments, so the int& parameter needs std::ref. Each thread has its
  // own counter, so the counters themselves do not race.
  std::thread a(run, "first-thread-with-a-long-tag", std::ref(badA));
  std::thread b(run, "second", std::ref(badB));
  // Both joins come before the counters are read; until then a thread may still be writing to
  // them.
  a.join();
  b.join();
  EXPECT_EQ(badA, 0);
  EXPECT_EQ(badB, 0);
}

// The unit is chosen before rounding, so 999999 becomes 999.999, rounds at one decimal and shows
// as 1000K, not 1M. K keeps up to one decimal, M two and B three, with trailing zeros dropped.
// Halves go away from zero: 1050 is 1.05 and shows 1.1K. The smallest int is included because its
// positive counterpart does not fit in an int.
TEST(StringUtility, ToKMB) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1K"},
      {-1000, "-1K"},
      {1500, "1.5K"},
      {1049, "1K"},
      {1050, "1.1K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {1235000, "1.24M"},
      {-2500000, "-2.5M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {std::numeric_limits<int>::max(), "2.147B"},
      {std::numeric_limits<int>::min(), "-2.147B"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(S::ToKMB(n), text) << n;
}

// As with ToKMB, the unit comes from the unrounded value: 1048575 is one byte short of a megabyte
// and shows 1024.00KB. 1152 / 1024 is exactly 1.125 and rounds up to 1.13. MB is the largest unit
// here, so 5e9 stays at 4768.37MB.
TEST(StringUtility, GetDisplaySize) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0.00B"},           {512.0f, "512.00B"},    {1023.5f, "1023.50B"},
      {1024.0f, "1.00KB"},       {1152.0f, "1.13KB"},    {1536.0f, "1.50KB"},
      {1048575.0f, "1024.00KB"}, {1048576.0f, "1.00MB"}, {1572864.0f, "1.50MB"},
      {5e9f, "4768.37MB"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(S::GetDisplaySize(v), text) << v;
}

// Joining the parts loses their borders: 2.0.10 gives 2010, and so would 20.1.0. Empty parts add
// nothing, as ..1.. shows. GetVersion with an argument must agree with SplitSplice on a dot.
TEST(StringUtility, SplitSpliceAndTheVersionDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.2.3", "123"}, {"2.0.10", "2010"}, {"1", "1"}, {"", ""}, {"..1..", "1"},
  };
  for (auto [version, digits] : cases) {
    EXPECT_EQ(S::SplitSplice(version, '.'), digits) << version;
    EXPECT_EQ(UtilityTool::PlatformUtility::GetVersion(version), digits) << version;
  }
  EXPECT_EQ(S::SplitSplice("a-b-c", '-'), "abc");
  std::string appVersion = engine::Application::Version();
  // The expected text is built from the running application's version, so the test holds for
  // whatever version is set.
  std::string expected;
  for (char c : appVersion)
    if (c != '.') expected += c;
  EXPECT_EQ(UtilityTool::PlatformUtility::GetVersion(), expected);
}

// The count is in characters, not bytes: in UTF-8 the last two of the four Chinese characters take
// six bytes. A count past the length gives the whole text; zero or a negative count gives an empty
// one.
TEST(StringUtility, GetLastSubstringCountsCharacters) {
  EXPECT_EQ(S::GetLastSubstring("abcdef", 3), "def");
  EXPECT_EQ(S::GetLastSubstring("视力测试", 2), "测试");
  EXPECT_EQ(S::GetLastSubstring("ab", 5), "ab");
  EXPECT_EQ(S::GetLastSubstring("abc", 0), "");
  EXPECT_EQ(S::GetLastSubstring("abc", -2), "");
}

// Both ends of the range are tested from inside, and the upper end also one past it. The numeral
// zero, half-width kana and emoji lie outside it. The cut case holds the first two bytes of a
// three-byte character and must not count as Chinese.
TEST(StringUtility, ContainsChineseInTheUnifiedIdeographRange) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},   {"abc 123", false}, {"a中b", true}, {"一", true},
      {"龥", true},  {"龦", false},  // U+4E00, U+9FA5, U+9FA6
      {"〇", false}, {"ｱ", false},       {"😀", false},   {"\xE4\xB8", false},  // cut in the middle
                                                                               // of a character
  };
  for (auto [text, chinese] : cases) EXPECT_EQ(S::ContainsChinese(text), chinese) << text;
}

}  // namespace
