// FatigueResultData: the two-eye result page of the fatigue test, and the details view of a
// record row. ResultData fills the page from rightEyeResult and leftEyeResult and the test's
// settings, writes the suggestion (FatigueAdvice: against the previous test when both eyes have a
// stored score, else by age), then stores the two scores ("FatigueResultLeft",
// "FatigueResultRight") as the previous test. ShowRecord fills the page from a record instead,
// touching neither the marks nor the stored scores.
#pragma once
#include <string>

#include "app/vision/FatigueTest/FatigueTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Text.h"

class FatigueUIManager;

class FatigueResultData : public engine::Component {
 public:
  static constexpr const char* LEFT_KEY = "FatigueResultLeft";
  static constexpr const char* RIGHT_KEY = "FatigueResultRight";

  engine::Handle<FatigueUIManager> UIManager;
  engine::SpriteRef BoySprite, GirlSprite, OtherSprite;
  engine::Handle<engine::GameObject> HeadImage;
  engine::Handle<engine::Text> PhoneNumText, RightEyeText, LeftEyeText, TextTestTimeLeft,
      TextDistance, TextAge, TextGlass, TextBrightness, TextSuggestion, TextStartNum;
  engine::Handle<engine::GameObject> RightEye2, LeftEye;
  int rightEyeResult = 0;
  int leftEyeResult = 0;
  // The result record this page would send (no records service exists).
  FatigueTestConfig::SaveVisionCasePlugin LastRecord;

  void ResultData();
  void isFatigue(int age);
  static int RowNum(int score);
  void ShowRecord(const FatigueTestConfig::SaveVisionCasePlugin& record);

  static std::string GlassText(int glass) { return glass == 1 ? "戴镜视力" : "裸眼视力"; }

 private:
  void SetText(const engine::Handle<engine::Text>& t, const std::string& text);
  void ShowHead(int age, int sex);
  static void ShowMark(engine::GameObject* mark, int score);
};
