// UnitConversionOptions: the four option texts of a question. The right answer goes to a slot
// drawn from 0 to 3; the other slots take the wrong answers in order, and when those run out a
// fallback near the right answer made with the slot's counter k. The four texts always differ,
// and no wrong option stands for the right amount: a fallback that repeats a text or the amount
// is made again with the next counters, and as a last resort from the smallest whole amounts of
// the target unit, so no slot keeps an earlier question's text.
#pragma once
#include <array>
#include <string>

#include "app/learning/LevelMap/GameRandom.h"
#include "app/learning/UnitConversion/UnitConversionUnits.h"

struct UnitOptions {
  int CorrectButtonIndex = 0;
  std::array<std::string, 4> Texts;
  int WrongAnswersUsed = 0;  // slots filled from the generator
  int FallbackSlots = 0;     // slots filled by a fallback (any counter)
};

namespace UnitConversionOptions {

// The fallback of counter k, or "" when it has none.
std::string LengthWeightFallback(const std::string& correctAnswer, const std::string& targetUnit,
                                 const std::string& sourceUnit, UnitConversionGameType type, int k);
std::string TimeFallback(const std::string& correctAnswer, const std::string& targetUnit, int k);

UnitOptions GenerateOptions(const std::string& correctAnswer, const std::string& targetUnit,
                            const std::string& sourceUnit, const std::string& questionText,
                            UnitConversionGameType type, IRandomSource& random);

}  // namespace UnitConversionOptions
