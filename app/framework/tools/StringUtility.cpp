/*
 * Formats text through a buffer kept per thread and offers small helpers for UTF-8 and number
 * texts. The Format overloads gather their arguments into one span for FormatOrLog, which calls
 * TryFormat and turns a failure into a log line and "". GetDisplaySize and ToKMB build on Format,
 * so they use the same buffer.
 */
#include "app/framework/tools/StringUtility.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"

namespace {
// One builder per thread, grown as needed and kept, so formatting does not allocate each time.
std::string& Builder() {
  // The initializer runs once per thread, on its first use, so threads never share a buffer and no
  // lock is needed.
  thread_local std::string builder = [] {
    std::string s;
    s.reserve(UtilityTool::StringUtility::BUILDER_CAPACITY);
    return s;
  }();
  return builder;
}

std::string FormatOrLog(std::string_view format, std::span<const FormatArg> args) {
  auto r = UtilityTool::StringUtility::TryFormat(format, args);
  if (!r) {
    engine::Log::Error("StringUtility.Format: " + r.ErrorText());
    return "";
  }
  return std::move(r.Value());
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
  // Bytes from 0xF8 up cannot start a sequence and count as 1 like stray continuation bytes, so a
  // scan over malformed text still moves forward.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

engine::Result<std::string> UtilityTool::StringUtility::TryFormat(std::string_view format,
                                                                  std::span<const FormatArg> args) {
  if (format.empty()) return engine::Result<std::string>::Fail("the format is missing");
  std::string& b = Builder();
  b.clear();
  // A failure may leave partial text in the builder; the clear above removes it on the next call.
  if (auto r = CompositeFormat::AppendFormat(b, format, args); !r)
    return engine::Result<std::string>::Fail(r.ErrorText());
  // Returned as a copy, so the builder keeps its grown capacity for the next call.
  return std::string(b);
}

std::string UtilityTool::StringUtility::Format(std::string_view format, const FormatArg& arg0) {
  return FormatOrLog(format, std::span<const FormatArg>(&arg0, 1));
}

std::string UtilityTool::StringUtility::Format(std::string_view format, const FormatArg& arg0,
                                               const FormatArg& arg1) {
  const FormatArg args[] = {arg0, arg1};
  return FormatOrLog(format, args);
}

std::string UtilityTool::StringUtility::Format(std::string_view format, const FormatArg& arg0,
                                               const FormatArg& arg1, const FormatArg& arg2) {
  const FormatArg args[] = {arg0, arg1, arg2};
  return FormatOrLog(format, args);
}

std::string UtilityTool::StringUtility::Format(std::string_view format,
                                               const std::vector<FormatArg>& args) {
  return FormatOrLog(format, args);
}

std::string UtilityTool::StringUtility::SplitSplice(const std::string& split, char separator) {
  std::string out;
  out.reserve(split.size());
  for (char c : split)
    if (c != separator) out += c;
  return out;
}

std::string UtilityTool::StringUtility::GetLastSubstring(const std::string& str, int num) {
  if (num <= 0) return "";
  // Walk back over whole characters, never into the middle of one.
  size_t pos = str.size();
  // With "a中b" and num 2, the first step lands on "b" at 4 and the second walks back over bytes 3
  // and 2 to the lead byte at 1, giving "中b".
  for (int taken = 0; taken < num && pos > 0; ++taken) {
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(str[pos]) & 0xC0) == 0x80) --pos;
  }
  return str.substr(pos);
}

bool UtilityTool::StringUtility::ContainsChinese(const std::string& input) {
  for (size_t i = 0; i < input.size();) {
    auto lead = static_cast<unsigned char>(input[i]);
    size_t len = SequenceLength(lead);
    // The range tested lies wholly within three-byte sequences, so other lengths are skipped
    // undecoded; the bound keeps a cut-off sequence at the end from being read past.
    if (len == 3 && i + 2 < input.size()) {
      // For "中" (E4 B8 AD) the parts are 0x4000, 0xE00 and 0x2D, together 0x4E2D, which is in
      // range.
      uint32_t cp = ((lead & 0x0Fu) << 12) |
                    ((static_cast<unsigned char>(input[i + 1]) & 0x3Fu) << 6) |
                    (static_cast<unsigned char>(input[i + 2]) & 0x3Fu);
      if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
    }
    i += len;
  }
  return false;
}

std::string UtilityTool::StringUtility::GetDisplaySize(float downloadSpeed) {
  // Units step by 1024: 1572864 gives "1.50MB" and 1536 gives "1.50KB". Negative values fall
  // through to the plain "B" form.
  if (downloadSpeed >= 1048576.0f) return Format("{0:f2}MB", downloadSpeed / 1048576.0f);
  if (downloadSpeed >= 1024.0f) return Format("{0:f2}KB", downloadSpeed / 1024.0f);
  return Format("{0:f2}B", downloadSpeed);
}

std::string UtilityTool::StringUtility::ToKMB(int number) {
  // 64-bit so that the lowest int has an absolute value too.
  int64_t n = number;
  int64_t a = std::llabs(n);
  if (a <= 999) return std::to_string(n);
  // Each comma before the decimal point divides by 1000 and "#" drops trailing zeros, so 1000
  // gives "1K" and 2345678, with two commas, gives "2.35M". The sign comes from n, as only the
  // choice of unit uses the absolute value.
  if (a <= 999999) return Format("{0:0,.#K}", n);
  if (a <= 999999999) return Format("{0:0,,.##M}", n);
  return Format("{0:0,,,.###B}", n);
}
