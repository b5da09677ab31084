// UnitConversionUnits: the three unit families of the unit conversion game (length, weight,
// time), each a fixed table in increasing size whose index is the unit's position, and the
// reading of an amount text ("3千克500克", "7分15秒") back into the family's smallest unit.
#pragma once
#include <optional>
#include <string>
#include <vector>

enum class UnitConversionGameType { Length = 0, Weight = 1, Time = 2 };

struct UnitInfo {
  std::string Name;       // the Chinese name every text uses
  std::string ShortName;  // a symbol; nothing reads it
  int BaseValue = 1;      // size in the family's smallest unit
};

namespace UnitConversionUnits {

const std::vector<UnitInfo>& LengthUnits();
const std::vector<UnitInfo>& WeightUnits();
const std::vector<UnitInfo>& TimeUnits();
// The table of a family; anything that is not Time or Weight has the length table.
const std::vector<UnitInfo>& UnitSet(UnitConversionGameType type);
// "Length", "Weight" or "Time": the family part of the preference keys ("Length" otherwise).
std::string GameTypePrefix(UnitConversionGameType type);
// The family of a button or scene setting: 0 length, 1 weight, 2 time; none for other numbers.
std::optional<UnitConversionGameType> GameTypeFromIndex(int index);
// Position of `name` in the table, or -1.
int IndexOf(const std::vector<UnitInfo>& units, const std::string& name);

// The amount a text of the family stands for, in its smallest unit: a run of digits and a unit
// name, repeated ("3米5分米" is 3500). Time texts are read as the game reads time answers, so
// "分" counts as 分钟. None for a text that is not of that form.
std::optional<long long> AmountOf(const std::string& text, UnitConversionGameType type);

}  // namespace UnitConversionUnits
