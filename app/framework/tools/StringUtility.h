// StringUtility: composite formatting through a builder kept per thread, and small text helpers.
// Format returns "" and logs an error when the format is empty or malformed or names an argument
// that is not there; TryFormat gives the error instead.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/tools/CompositeFormat.h"
#include "app/framework/tools/UtilityTool.h"
#include "engine/core/Result.h"

class UtilityTool::StringUtility {
 public:
  static std::string Format(std::string_view format, const FormatArg& arg0);
  static std::string Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1);
  static std::string Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1,
                            const FormatArg& arg2);
  static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
  static engine::Result<std::string> TryFormat(std::string_view format,
                                               std::span<const FormatArg> args);

  // `split` with every `separator` removed.
  static std::string SplitSplice(const std::string& split, char separator);
  // The last `num` characters (UTF-8 code points) of `str`; all of it when it is shorter, "" for
  // num <= 0.
  static std::string GetLastSubstring(const std::string& str, int num);
  // Whether `input` holds a character from U+4E00 to U+9FA5.
  static bool ContainsChinese(const std::string& input);
  // "12.34MB", "5.00KB", "512.00B".
  static std::string GetDisplaySize(float downloadSpeed);
  // "999", "1.5K", "-1K", "2.35M", "1.234B".
  static std::string ToKMB(int number);

  // Capacity the per-thread builder starts with.
  static constexpr size_t BUILDER_CAPACITY = 2048;
};
