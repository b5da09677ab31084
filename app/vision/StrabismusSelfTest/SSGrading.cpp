/*
 * Maps the stored clock positions and point numbers to result texts, without keeping any state.
 */
#include "app/vision/StrabismusSelfTest/SSGrading.h"

#include "app/framework/tools/StringUtility.h"
#include "app/vision/StrabismusSelfTest/SSData.h"

namespace {

// The order is the scale itself: number n reads entry n - 1.
constexpr const char* DEGREES[] = {"重度+", "重度", "重度-", "中度+", "中度", "中度-",
                                   "轻度+", "轻度", "轻度-", "微小+", "微小", "微小-"};

}  // namespace

std::string SSGrading::DirectionText(Eye eye, int clock) {
  if (clock == 6 || clock == 12) return VERTICAL;
  // Looking towards 1 to 5 o'clock is towards the nose for the right eye, away from it for the
  // left one; 7 to 11 the other way round.
  bool towardsRight = clock >= 1 && clock <= 5;
  bool towardsLeft = clock >= 7 && clock <= 11;
  if (!towardsRight && !towardsLeft) return NONE;
  // The sides mirror each other. At 3 o'clock the left eye compares true with true and is outward,
  // while the right eye is inward; at 9 o'clock both are reversed.
  bool outward = (eye == Eye::Left) == towardsRight;
  return outward ? OUTWARD : INWARD;
}

std::string SSGrading::LevelDirectionResult(const std::string& direction, int number) {
  if (direction != INWARD && direction != OUTWARD) return NONE;
  // Guards the array index below, so an unset number gives "--".
  if (number < 1 || number > 12) return NONE;
  return DEGREES[number - 1];
}

std::string SSGrading::TimeText(int time) {
  if (time == SSData::NO_DIFFICULT_POINT) return "方向无困难点";
  return UtilityTool::StringUtility::Format("方向{0}点", time);
}

std::string SSGrading::LevelText(int time, int number) {
  if (number == SSData::NOT_SET)
    return UtilityTool::StringUtility::Format("方向{0}；程度--；", time);
  return UtilityTool::StringUtility::Format("方向{0}；程度{1}；", time, number);
}
