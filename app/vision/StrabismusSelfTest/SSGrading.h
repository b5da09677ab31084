// SSGrading: the texts of the strabismus result. DirectionText names the squint of an eye from
// its clock position (1 to 12; any other value, -1 and 20 among them, gives "--");
// LevelDirectionResult names the degree (1 severe+ to 12 minimal-) of an inward or outward squint
// and gives "--" for any other direction or number. The Eye texts are those of the choice panels.
#pragma once
#include <string>

struct SSGrading {
  enum class Eye { Left, Right };
  static constexpr const char* NONE = "--";
  static constexpr const char* INWARD = "内斜";
  static constexpr const char* OUTWARD = "外斜";
  static constexpr const char* VERTICAL = "垂直斜视";

  static std::string DirectionText(Eye eye, int clock);
  static std::string LevelDirectionResult(const std::string& direction, int number);
  // The direction choice's text: "方向无困难点" for 20, else "方向{0}点".
  static std::string TimeText(int time);
  // The degree panel's text of an eye: "方向{0}；程度--；" without a number, else with it.
  static std::string LevelText(int time, int number);
};
