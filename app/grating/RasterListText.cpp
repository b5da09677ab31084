/*
 * Cuts the text into lines and the lines into comma-separated fields, then converts the two
 * numeric fields strictly. A bad line costs only itself: it is logged and skipped, and parsing
 * goes on.
 */
#include "app/grating/RasterListText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace {

// Gives one piece more than there are separators: "a,,b" becomes "a", "" and "b", and an empty
// string gives one empty piece. Keeping empty pieces preserves field positions and line numbers.
std::vector<std::string> SplitKeepEmpty(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The set includes the carriage return, so the last field of a line ending in CR LF still parses
// as a number.
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// The whole field as a number, or false: "12abc", "" and "1e999" are not numbers.
template <typename T>
bool ParseWhole(const std::string& field, T& out) {
  std::string t = Trim(field);
  if (t.empty()) return false;
  const char* first = t.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), out);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  // from_chars accepts the words "inf" and "nan" without an error, so they have to be turned away
  // here.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

}  // namespace

std::vector<RasterReceiveData> RasterListText::Parse(const std::string& text) {
  std::vector<RasterReceiveData> out;
  auto lines = SplitKeepEmpty(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "grating list line " + std::to_string(i + 1);
    auto fields = SplitKeepEmpty(lines[i], ',');
    if (fields.size() < 4) {
      engine::Log::Warning(where + " has fewer than four fields, left out: \"" + lines[i] + "\"");
      continue;
    }
    RasterReceiveData d;
    d.RasterCNName = fields[0];
    d.RasterName = fields[1];
    // Trimming only serves the test; the names are stored with their spaces, which then count in
    // exact-name lookups.
    if (Trim(d.RasterCNName).empty() || Trim(d.RasterName).empty()) {
      engine::Log::Warning(where + " has an empty name, left out: \"" + lines[i] + "\"");
      continue;
    }
    if (!ParseWhole(fields[2], d.RasterTypeID) || !ParseWhole(fields[3], d.RasterSpeed)) {
      engine::Log::Warning(where + " has a type or speed that is not a number, left out: \"" +
                           lines[i] + "\"");
      continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}
