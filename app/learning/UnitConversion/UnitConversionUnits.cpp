/*
 * Holds the unit tables and turns amount texts back into numbers, so that texts in different units
 * can be compared. UnitSet picks the table for a family, and AmountOf uses that table to read a
 * text from left to right as number and unit pairs. The tables are built on first use and never
 * change, so references to them stay valid.
 */
#include "app/learning/UnitConversion/UnitConversionUnits.h"

#include <utility>

#include "app/learning/UnitConversion/UnitText.h"

namespace UnitConversionUnits {

const std::vector<UnitInfo>& LengthUnits() {
  // Sizes are in millimetres and must keep rising, since callers divide the entry at the higher
  // index by the one at the lower to get a ratio.
  static const std::vector<UnitInfo> units = {{"毫米", "mm", 1},
                                              {"厘米", "cm", 10},
                                              {"分米", "dm", 100},
                                              {"米", "m", 1000},
                                              {"千米", "km", 1000000}};
  return units;
}

const std::vector<UnitInfo>& WeightUnits() {
  static const std::vector<UnitInfo> units = {
      {"克", "g", 1}, {"千克", "kg", 1000}, {"吨", "t", 1000000}};
  return units;
}

const std::vector<UnitInfo>& TimeUnits() {
  static const std::vector<UnitInfo> units = {
      {"秒", "s", 1}, {"分钟", "min", 60}, {"小时", "h", 3600}};
  return units;
}

const std::vector<UnitInfo>& UnitSet(UnitConversionGameType type) {
  switch (type) {
    case UnitConversionGameType::Time:
      return TimeUnits();
    case UnitConversionGameType::Weight:
      return WeightUnits();
    default:
      return LengthUnits();
  }
}

std::string GameTypePrefix(UnitConversionGameType type) {
  switch (type) {
    case UnitConversionGameType::Time:
      return "Time";
    case UnitConversionGameType::Weight:
      return "Weight";
    default:
      return "Length";
  }
}

std::optional<UnitConversionGameType> GameTypeFromIndex(int index) {
  // The bounds must match the enum's values 0 to 2, because the cast itself checks nothing.
  if (index < 0 || index > 2) return std::nullopt;
  return static_cast<UnitConversionGameType>(index);
}

int IndexOf(const std::vector<UnitInfo>& units, const std::string& name) {
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i].Name == name) return static_cast<int>(i);
  return -1;
}

// 7分15秒 reads as 7 * 60 + 15 * 1 = 435. The order of the units is not checked, so 15秒7分 gives 435
// too.
std::optional<long long> AmountOf(const std::string& text, UnitConversionGameType type) {
  std::vector<std::pair<std::u32string, long long>> names;
  // Names and text are compared as decoded characters, so lengths and positions count characters,
  // not bytes.
  for (const UnitInfo& u : UnitSet(type)) names.push_back({UnitText::Chars(u.Name), u.BaseValue});
  if (type == UnitConversionGameType::Time) names.push_back({U"分", 60});
  std::u32string s = UnitText::Chars(text);
  size_t i = 0;
  long long total = 0;
  bool any = false;
  while (i < s.size()) {
    size_t start = i;
    long long number = 0;
    while (i < s.size() && UnitText::IsDigit(s[i])) {
      number = number * 10 + (s[i] - U'0');
      // Checked after each digit, so a long run of digits stops here before number can overflow.
      if (number > 1000000000LL) return std::nullopt;
      ++i;
    }
    if (i == start) return std::nullopt;
    // The longest name that stands here: 千米 before 米, 分钟 before 分.
    size_t best = 0;
    long long base = 0;
    for (auto& [name, value] : names)
      if (name.size() > best && s.compare(i, name.size(), name) == 0) {
        best = name.size();
        base = value;
      }
    // Also catches a text that ends in digits: i is then at the end, where compare is still
    // allowed but matches no name.
    if (best == 0) return std::nullopt;
    i += best;
    total += number * base;
    any = true;
  }
  // An empty text skips the loop and gives none, which keeps it apart from a real amount of 0.
  if (!any) return std::nullopt;
  return total;
}

}  // namespace UnitConversionUnits
