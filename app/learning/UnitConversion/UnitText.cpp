/*
 * Decodes UTF-8 into code points and searches or reads numbers on those. The three number readers
 * differ in what they do at a non-digit: DigitsIn skips it, LeadingNumber stops, WholeNumber gives
 * up.
 */
#include "app/learning/UnitConversion/UnitText.h"

#include "engine/ui/TextEditState.h"

namespace UnitText {

namespace {
// Holding the value here after each digit keeps the next multiplication by ten far inside long
// long, however many digits follow.
constexpr long long kHeld = 1000000000LL;
}

std::u32string Chars(const std::string& utf8) {
  return engine::TextEditState::Decode(utf8);
}

std::string Utf8(const std::u32string& chars) {
  return engine::TextEditState::Encode(chars);
}

size_t Find(const std::u32string& text, const std::u32string& needle, size_t from) {
  if (from > text.size()) return std::u32string::npos;
  return text.find(needle, from);
}

size_t FindLast(const std::u32string& text, const std::u32string& needle) {
  return text.rfind(needle);
}

bool Contains(const std::string& text, const std::string& needle) {
  // Whole UTF-8 sequences never match inside one another, but the comparison is kept on
  // characters so that a malformed byte cannot join two halves into a match.
  return Chars(text).find(Chars(needle)) != std::u32string::npos;
}

bool EndsWith(const std::u32string& text, const std::u32string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

// The value stays unset until the first digit, so a text with "0" differs from one without digits.
// "1米05" gives 105, so callers must bound the stretch to one unit's part.
std::optional<long long> DigitsIn(const std::u32string& text, size_t from, size_t to) {
  if (to > text.size()) to = text.size();
  std::optional<long long> value;
  for (size_t i = from; i < to; ++i) {
    if (!IsDigit(text[i])) continue;
    long long v = value.value_or(0) * 10 + (text[i] - U'0');
    value = v > kHeld ? kHeld : v;
  }
  return value;
}

// "250厘米" gives 250, and "2.5米" gives 2 because the point ends the number.
long long LeadingNumber(const std::string& text) {
  std::u32string chars = Chars(text);
  long long v = 0;
  for (size_t i = 0; i < chars.size() && IsDigit(chars[i]); ++i) {
    v = v * 10 + (chars[i] - U'0');
    if (v > kHeld) v = kHeld;
  }
  return v;
}

// Empty text counts as no number, not as 0.
std::optional<long long> WholeNumber(const std::u32string& text) {
  if (text.empty()) return std::nullopt;
  long long v = 0;
  for (char32_t c : text) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - U'0');
    if (v > kHeld) v = kHeld;
  }
  return v;
}

}  // namespace UnitText
