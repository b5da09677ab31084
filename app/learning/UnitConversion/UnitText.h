// UnitText: the character (code point) operations the unit conversion texts need: finding a
// unit name, the digits of a stretch of text, the number at its start. Positions count
// characters, never bytes, so Chinese unit names are one character per glyph.
#pragma once
#include <optional>
#include <string>

namespace UnitText {

std::u32string Chars(const std::string& utf8);
std::string Utf8(const std::u32string& chars);

// First position of `needle` at or after `from`, or npos.
size_t Find(const std::u32string& text, const std::u32string& needle, size_t from = 0);
size_t FindLast(const std::u32string& text, const std::u32string& needle);
bool Contains(const std::string& text, const std::string& needle);
bool EndsWith(const std::u32string& text, const std::u32string& tail);
bool IsDigit(char32_t c);

// The digits of text[from, to) joined, every other character skipped; none when there are no
// digits. Values past a billion are held at a billion.
std::optional<long long> DigitsIn(const std::u32string& text, size_t from, size_t to);
// The number formed by the digits at the start of `text` (0 when it does not start with one).
long long LeadingNumber(const std::string& text);
// The whole text read as a decimal whole number (digits only), or none.
std::optional<long long> WholeNumber(const std::u32string& text);

}  // namespace UnitText
