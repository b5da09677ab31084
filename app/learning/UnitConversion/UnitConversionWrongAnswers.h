// UnitConversionWrongAnswers: the wrong options of a unit conversion question, made to look like
// answers a child might give: a neighbouring amount, the right number with another unit, the
// amount cut into a plausible but wrong mixed form. Each generator returns at most three texts,
// never the right answer, never one text twice, and never a text that stands for the same
// amount as the right answer in other units (2500厘米 for 250分米 would be a second right
// option). ParseTimeAnswer reads a time text back into hours, minutes and seconds.
#pragma once
#include <string>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/UnitConversion/UnitConversionUnits.h"

namespace UnitConversionWrongAnswers {

// The offset sets the generators draw from (one value uniformly).
extern const std::vector<int> O1, O2, O3, O4, O5, O6, O7;

// Hours before "小时", minutes up to the first "分", seconds up to "秒"; parts that are not
// there stay 0 ("1分15秒" is 0, 1, 15; "420秒" is 0, 0, 420).
void ParseTimeAnswer(const std::string& answer, int& hours, int& minutes, int& seconds);
// Seconds a time text stands for (3600 H + 60 M + S of ParseTimeAnswer).
long long TimeAnswerSeconds(const std::string& answer);

// Up to three wrong time texts in the target unit's forms, from at most 50 draws.
std::vector<std::string> GenerateTimeWrongAnswers(const std::string& correctAnswer,
                                                  const std::string& targetUnit,
                                                  const std::string& sourceUnit,
                                                  IRandomSource& random);
// Up to three wrong length or weight texts; `questionText` is the question as shown.
std::vector<std::string> GenerateLengthWeightWrongAnswers(
    const std::string& correctAnswer, const std::string& targetUnit, const std::string& sourceUnit,
    const std::string& questionText, UnitConversionGameType type, IRandomSource& random);
// The time generator for Time, the length and weight one otherwise.
std::vector<std::string> GenerateWrongAnswers(const std::string& correctAnswer,
                                              const std::string& targetUnit,
                                              const std::string& sourceUnit,
                                              const std::string& questionText,
                                              UnitConversionGameType type, IRandomSource& random);

// False for a text in which a "0" followed by digits runs into a unit name ("1米05分米",
// "105米2分米"); true otherwise ("3米5分米").
bool IsValidMixedAnswer(const std::string& answer);

}  // namespace UnitConversionWrongAnswers
