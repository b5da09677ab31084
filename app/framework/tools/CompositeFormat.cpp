/*
 * Expands composite format strings into text. AppendFormat scans the format once from left to
 * right, splits each item into index, width and spec, has the matching FormatArg render itself,
 * then pads the result. Fixed-point, grouped and custom formats work on a Decimal, a string of
 * exact digits, while the default form of a real goes through ShortestReal. Errors travel back as
 * a Result, and AppendFormat puts the whole format string in front of the reason.
 */
#include "app/framework/tools/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

using engine::Result;

// A number as its exact decimal digits: every finite float or double has a finite expansion, so
// rounding can look at the true value rather than a binary approximation of it.
struct Decimal {
  // Kept apart from the digits, so it can be true for zero: -0.001 gives "-0.00" through Fixed,
  // while Custom drops the sign once no digit is left.
  bool Negative = false;
  std::string Int;   // no leading zeros; "" is zero
  std::string Frac;  // no trailing zeros

  // Takes the magnitude and the sign separately; zero leaves Int empty, which is why the callers
  // print "0" themselves.
  static Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.Negative = negative;
    if (v) d.Int = std::to_string(v);
    return d;
  }
  // Needs a finite value: AppendTo deals with NaN and the infinities before it builds a Decimal.
  static Decimal FromReal(double v, bool isFloat) {
    Decimal d;
    d.Negative = std::signbit(v);
    // A float has at most 149 fraction digits, a double 1074; asking for that many gives the
    // exact expansion.
    static thread_local char buf[1700];
    // The sign is already stored, so only the magnitude is written. The longest output is 309
    // integer digits, the point and 1075 fraction digits, 1385 characters, which fits the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed,
                           isFloat ? 150 : 1075);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t dot = s.find('.');
    d.Int = std::string(s.substr(0, dot));
    if (dot != std::string_view::npos) d.Frac = std::string(s.substr(dot + 1));
    d.Normalize();
    return d;
  }
  void Normalize() {
    size_t nz = Int.find_first_not_of('0');
    Int = nz == std::string::npos ? std::string() : Int.substr(nz);
    while (!Frac.empty() && Frac.back() == '0') Frac.pop_back();
  }
  // Divides by 10^k.
  void ShiftRight(size_t k) {
    // Padding first makes sure there are k digits to move: 5 shifted by 3 becomes "005", which
    // leaves Int empty and Frac "005".
    if (Int.size() < k) Int.insert(0, k - Int.size(), '0');
    Frac.insert(0, Int.substr(Int.size() - k));
    Int.resize(Int.size() - k);
    Normalize();
  }
  // Keeps at most `digits` fraction digits, half away from zero.
  void Round(size_t digits) {
    // Frac may stay shorter than asked, so the callers add the missing zeros.
    if (Frac.size() <= digits) return;
    // The digits are exact, so the first dropped one decides alone: 0.125 to two digits becomes
    // 0.13, but the double written 2.675 is really 2.67499... and becomes 2.67.
    bool up = Frac[digits] >= '5';
    Frac.resize(digits);
    if (up) {
      // Both parts are joined so that a carry can cross the point: 9.996 to two digits is "999",
      // turns into "1000" and is split again into "10" and "00".
      std::string all = Int + Frac;
      int i = static_cast<int>(all.size()) - 1;
      for (; i >= 0; --i) {
        if (all[static_cast<size_t>(i)] == '9') {
          all[static_cast<size_t>(i)] = '0';
        } else {
          ++all[static_cast<size_t>(i)];
          break;
        }
      }
      // Every digit was a 9, or there was none, as when 0.7 is rounded to no fraction digits.
      if (i < 0) all.insert(0, "1");
      Int = all.substr(0, all.size() - digits);
      Frac = all.substr(all.size() - digits);
    }
    Normalize();
  }
};

// Puts a comma wherever a multiple of three digits remains: "1234567" gets one with six left and
// one with three left, giving "1,234,567".
std::string Group(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The shortest text that reads back as the same value, laid out as .NET's general format does:
// plain digits for decimal exponents from -4 to 14, else d.dddE+XX.
std::string ShortestReal(double v, bool isFloat) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // A float must use the float overload: 0.1f then gives "0.1" and not the longer digits of its
  // value as a double.
  auto r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v),
                                   std::chars_format::scientific)
                   : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  // Splits the scientific text into bare digits and exponent: 123.45 arrives as "1.2345e+02" and
  // becomes "12345" with exponent 2.
  size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exp = std::atoi(std::string(s.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = neg ? "-" : "";
  if (digits == "0") return out + "0";
  if (exp >= 15 || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    // The exponent has at least two digits, so 1.5e-7 is written "1.5E-07".
    std::string ex = std::to_string(std::abs(exp));
    if (ex.size() < 2) ex.insert(0, "0");
    return out + "E" + (exp < 0 ? "-" : "+") + ex;
  }
  // 0.00125 has digits "125" and exponent -3, so two zeros follow the point.
  if (exp < 0) return out + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  // With exponent 3, the digits "15" need four integer places and become "1500"; with exponent 2,
  // "12345" is cut after three and becomes "123.45".
  size_t intLen = static_cast<size_t>(exp) + 1;
  if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
  return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

// Accepts nothing, which selects the fallback, or one or two digits, so the result lies between 0
// and 99. A false result is no error yet: AppendTo then tries the spec as a custom pattern.
bool ParsePrecision(std::string_view rest, int fallback, int& precision) {
  if (rest.empty()) {
    precision = fallback;
    return true;
  }
  if (rest.size() > 2) return false;
  precision = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return false;
    precision = precision * 10 + (c - '0');
  }
  return true;
}

std::string Fixed(Decimal d, int precision, bool grouping) {
  d.Round(static_cast<size_t>(precision));
  std::string in = d.Int.empty() ? "0" : d.Int;
  std::string out = d.Negative ? "-" : "";
  out += grouping ? Group(in) : in;
  // Round left at most `precision` digits, so the subtraction cannot go below zero; 1.5 with
  // precision 2 gets one zero.
  if (precision > 0) out += "." + d.Frac + std::string(precision - d.Frac.size(), '0');
  return out;
}

bool IsPlaceholder(char c) {
  return c == '0' || c == '#' || c == '.' || c == ',';
}

// Splits the pattern into literal prefix, placeholder run and literal suffix, then lays the digits
// out by the run. For 12345 and "0,.#K" the comma scales to 12.345, the single '#' rounds that to
// 12.3, and the suffix makes it "12.3K".
Result<std::string> Custom(Decimal d, std::string_view pattern) {
  size_t start = pattern.find_first_of("0#");
  if (start == std::string_view::npos || pattern.find(';') != std::string_view::npos)
    return Result<std::string>::Fail("unsupported format \"" + std::string(pattern) + "\"");
  // Placeholders may start with the point (".##"); literal text stands before and after them.
  if (start > 0 && pattern[start - 1] == '.') --start;
  // The run ends at the first other character; what follows is copied as text, even a further '0'.
  size_t end = start;
  while (end < pattern.size() && IsPlaceholder(pattern[end])) ++end;
  std::string_view prefix = pattern.substr(0, start), body = pattern.substr(start, end - start),
                   suffix = pattern.substr(end);
  size_t dot = body.find('.');
  std::string_view intPat = body.substr(0, dot);
  std::string_view fracPat = dot == std::string_view::npos ? "" : body.substr(dot + 1);

  size_t scale = 0;
  // Scaling commas must go before the grouping test, or "0," would also switch on group
  // separators.
  while (!intPat.empty() && intPat.back() == ',') {
    ++scale;
    intPat.remove_suffix(1);
  }
  bool grouping = intPat.find(',') != std::string_view::npos;
  std::string intDigits;
  for (char c : intPat)
    if (c != ',') intDigits += c;
  std::string fracDigits;
  for (char c : fracPat)
    if (c == '0' || c == '#') fracDigits += c;

  // The leftmost '0' of the integer part and the rightmost '0' of the fraction fix the minimum
  // digit counts: "#00#" demands three integer digits. With "#.##" nothing is demanded, so 0.5
  // prints as ".5".
  size_t firstZero = intDigits.find('0');
  size_t minInt = firstZero == std::string::npos ? 0 : intDigits.size() - firstZero;
  size_t lastZero = fracDigits.rfind('0');
  size_t minFrac = lastZero == std::string::npos ? 0 : lastZero + 1;

  // Scaling comes before rounding so that the scaled value is rounded: 1960 with "0,.0" becomes
  // 1.96 and then "2.0".
  d.ShiftRight(3 * scale);
  d.Round(fracDigits.size());
  std::string in = d.Int;
  if (in.size() < minInt) in.insert(0, minInt - in.size(), '0');
  std::string frac = d.Frac;
  if (frac.size() < minFrac) frac += std::string(minFrac - frac.size(), '0');

  std::string out(prefix);
  if (d.Negative && !(d.Int.empty() && d.Frac.empty())) out += '-';
  out += grouping ? Group(in) : in;
  if (!frac.empty()) out += "." + frac;
  out += suffix;
  return out;
}

}  // namespace

// Strings and booleans ignore the spec; numbers try the default form, then the letter formats,
// then a custom pattern.
Result<void> FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  if (auto* s = std::get_if<std::string>(&_v)) {
    out += *s;
    return {};
  }
  if (auto* b = std::get_if<bool>(&_v)) {
    out += *b ? "True" : "False";
    return {};
  }
  const bool isInt = std::holds_alternative<int64_t>(_v) || std::holds_alternative<uint64_t>(_v);
  const bool isFloat = std::holds_alternative<float>(_v);
  auto decimal = [&]() {
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64_t,
    // whose negation would overflow.
    if (auto* i = std::get_if<int64_t>(&_v))
      return Decimal::FromUnsigned(
          *i < 0 ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i), *i < 0);
    if (auto* u = std::get_if<uint64_t>(&_v)) return Decimal::FromUnsigned(*u, false);
    double v = isFloat ? static_cast<double>(std::get<float>(_v)) : std::get<double>(_v);
    return Decimal::FromReal(v, isFloat);
  };
  double real =
      isInt ? 0.0 : (isFloat ? static_cast<double>(std::get<float>(_v)) : std::get<double>(_v));
  auto fail = [&] {
    return Result<void>::Fail("unsupported format \"" + std::string(spec) + "\"");
  };

  if (spec.empty() || spec == "G" || spec == "g") {
    if (isInt) {
      Decimal d = decimal();
      out += (d.Negative ? "-" : "") + (d.Int.empty() ? std::string("0") : d.Int);
    } else {
      out += ShortestReal(real, isFloat);
    }
    return {};
  }
  // NaN and the infinities have no digits to lay out, so they print the same text for each spec.
  if (!isInt && !std::isfinite(real)) {
    out += ShortestReal(real, isFloat);
    return {};
  }
  char kind = spec[0];
  std::string_view rest = spec.substr(1);
  int precision = 0;
  // A break here leads on to the custom pattern, not to an error: "F100" has too many precision
  // digits and is read as the text "F1" followed by "00".
  switch (kind) {
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      if (!ParsePrecision(rest, 2, precision)) break;
      out += Fixed(decimal(), precision, kind == 'N' || kind == 'n');
      return {};
    case 'D':
    case 'd': {
      if (!ParsePrecision(rest, 0, precision)) break;
      if (!isInt) return fail();
      Decimal d = decimal();
      std::string digits = d.Int.empty() ? "0" : d.Int;
      // The precision counts digits without the sign: -7 with "D3" gives "-007".
      if (digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      out += (d.Negative ? "-" : "") + digits;
      return {};
    }
    default:
      break;
  }
  auto custom = Custom(decimal(), spec);
  if (!custom) return fail();
  out += custom.Value();
  return {};
}

Result<void> CompositeFormat::AppendFormat(std::string& out, std::string_view format,
                                           std::span<const FormatArg> args) {
  auto bad = [&](const std::string& why) {
    return Result<void>::Fail("format \"" + std::string(format) + "\": " + why);
  };
  size_t i = 0, n = format.size();
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return bad("unmatched '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    size_t index = 0;
    bool any = false;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      any = true;
      // Checked after each digit, so a long run of digits cannot overflow the index.
      if (index > 1000000) return bad("index too large");
      ++i;
    }
    if (!any) return bad("an item has no index");
    while (i < n && format[i] == ' ') ++i;
    long width = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = i < n && format[i] == '-';
      if (left) ++i;
      bool digits = false;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        digits = true;
        // Bounds both the arithmetic and the amount of padding a format can ask for.
        if (width > 10000) return bad("alignment too large");
        ++i;
      }
      if (!digits) return bad("an alignment has no number");
      if (left) width = -width;
      while (i < n && format[i] == ' ') ++i;
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      // The spec ends at the first '}', so it cannot contain one: in "{0:0}}" the second brace
      // counts as unmatched.
      size_t close = format.find('}', i + 1);
      if (close == std::string_view::npos) return bad("unclosed item");
      spec = format.substr(i + 1, close - i - 1);
      i = close;
    }
    if (i >= n || format[i] != '}') return bad("unclosed item");
    ++i;
    if (index >= args.size()) return bad("index " + std::to_string(index) + " has no argument");
    // Rendered apart from `out`, so the width can be measured and a failing item adds nothing.
    std::string item;
    if (auto r = args[index].AppendTo(item, spec); !r) return bad(r.ErrorText());
    // The sign of the width picks the side: 1.50 in "{0,6:F2}" gets two spaces before it, in
    // "{0,-6:F2}" two after. Text longer than the width is not cut.
    size_t w = static_cast<size_t>(std::labs(width));
    if (item.size() < w) {
      std::string pad(w - item.size(), ' ');
      item = width > 0 ? pad + item : item + pad;
    }
    out += item;
  }
  return {};
}
