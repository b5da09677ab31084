// UnitConversionQuestion: one question of the unit conversion game, drawn without a scene. Two
// neighbouring units of the family (time units adjacent, a size ratio from 2 to 1000), an
// amount in the source unit, the question and answer texts (partly mixed, "7分15秒" -> "435秒"),
// and the four options. Draws come in a fixed order: two discarded unit indices, up to 100 unit
// pairs (after 100 rejected pairs one of the accepted pairs is drawn), the amount, the form of
// the texts, then the options.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/UnitConversion/UnitConversionOptions.h"
#include "app/learning/UnitConversion/UnitConversionUnits.h"

struct UnitQuestion {
  int SourceIndex = 0;
  int TargetIndex = 0;
  int Ratio = 1;                 // larger unit over smaller unit
  int Amount = 0;                // in the source unit, before any mixed part
  bool PairFromAttempts = true;  // false: 100 attempts failed and an accepted pair was drawn
  std::string SourceName, TargetName;
  std::string Question, Answer;
  UnitOptions Options;
};

class UnitConversionQuestion {
 public:
  static constexpr int kPairAttempts = 100;

  UnitConversionQuestion(UnitConversionGameType type, float mixedFormatProbability,
                         IRandomSource& random)
      : _type(type), _mixedFormatProbability(mixedFormatProbability), _random(random) {}

  // Whether source i1 and target i2 make a question of the family.
  static bool PairAccepted(UnitConversionGameType type, int i1, int i2);
  // Every accepted (source, target) pair, in table order.
  static std::vector<std::pair<int, int>> AcceptedPairs(UnitConversionGameType type);

  UnitQuestion GenerateQuestion();
  // Time texts of amount `baseValue` from unit i1 to unit i2 (`ratio` is not used).
  void GenerateTimeQuestion(int unitIndex1, int unitIndex2, int ratio, int baseValue,
                            std::string& question, std::string& answer);
  void GenerateWeightQuestion(int unitIndex1, int unitIndex2, int ratio, int baseValue,
                              std::string& question, std::string& answer);

 private:
  UnitConversionGameType _type;
  float _mixedFormatProbability;
  IRandomSource& _random;
};
