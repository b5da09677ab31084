/*
 * Fills the result page in two ways: ResultData presents the test just finished, and ShowRecord
 * presents a saved one. ResultData takes the scores from its own fields and the settings from
 * FatigueUIManager, picks advice against the scores stored by the previous test, then stores the
 * new ones. It also gathers what it showed into LastRecord. Both scores must be set before it is
 * called.
 */
#include "app/vision/FatigueTest/FatigueResultData.h"

#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/StringUtility.h"
#include "app/vision/Calibration/VisionDate.h"
#include "app/vision/FatigueTest/FatigueAdvice.h"
#include "app/vision/FatigueTest/FatigueUIManager.h"
#include "engine/platform/Brightness.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

LUMI_COMPONENT(FatigueResultData) {
  t.Field("UIManager", &FatigueResultData::UIManager);
  t.Field("BoySprite", &FatigueResultData::BoySprite);
  t.Field("GirlSprite", &FatigueResultData::GirlSprite);
  t.Field("OtherSprite", &FatigueResultData::OtherSprite);
  t.Field("HeadImage", &FatigueResultData::HeadImage);
  t.Field("PhoneNumText", &FatigueResultData::PhoneNumText);
  t.Field("RightEyeText", &FatigueResultData::RightEyeText);
  t.Field("LeftEyeText", &FatigueResultData::LeftEyeText);
  t.Field("TextTestTimeLeft", &FatigueResultData::TextTestTimeLeft);
  t.Field("TextDistance", &FatigueResultData::TextDistance);
  t.Field("TextAge", &FatigueResultData::TextAge);
  t.Field("TextGlass", &FatigueResultData::TextGlass);
  t.Field("TextBrightness", &FatigueResultData::TextBrightness);
  t.Field("TextSuggestion", &FatigueResultData::TextSuggestion);
  t.Field("TextStartNum", &FatigueResultData::TextStartNum);
  t.Field("RightEye2", &FatigueResultData::RightEye2);
  t.Field("LeftEye", &FatigueResultData::LeftEye);
  t.Field("rightEyeResult", &FatigueResultData::rightEyeResult);
  t.Field("leftEyeResult", &FatigueResultData::leftEyeResult);
}

int FatigueResultData::RowNum(int score) {
  return FatigueAdvice::RowNum(score);
}

void FatigueResultData::SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
  if (engine::Text* x = t.Get()) x->SetText(text);
}

// For whole scores exactly one of the two marks shows: 57 lights child 0 and 56 lights child 1. A
// mark with fewer children shows what it has.
void FatigueResultData::ShowMark(engine::GameObject* mark, int score) {
  if (!mark) return;
  if (mark->ChildCount() > 0) mark->Child(0)->SetActive(score > 56);
  if (mark->ChildCount() > 1) mark->Child(1)->SetActive(score < 57);
}

void FatigueResultData::ShowHead(int age, int sex) {
  engine::GameObject* head = HeadImage.Get();
  engine::Image* image = head ? head->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // Sex matters just below age 6, where 1 picks BoySprite and other values GirlSprite; from 6 on,
  // OtherSprite is used for all.
  image->SetSprite(age < 6 ? (sex == 1 ? BoySprite : GirlSprite) : OtherSprite);
}

// An empty result leaves the label alone, so the text already on the page stands as the advice.
void FatigueResultData::isFatigue(int age) {
  if (auto s = FatigueAdvice::FirstTest(age, leftEyeResult, rightEyeResult))
    SetText(TextSuggestion, *s);
}

void FatigueResultData::ResultData() {
  const int r = rightEyeResult, l = leftEyeResult;
  FatigueUIManager* mgr = UIManager.Get();
  // Without a manager the page is still filled, using age 3, sex 1 and glass 1, with 0 as the
  // start number and an empty distance.
  int age = mgr ? mgr->AgeNum : 3, sex = mgr ? mgr->SexNum : 1, glass = mgr ? mgr->GlassNum : 1;
  int startNum = mgr ? mgr->StartNum : 0;
  std::string distance = mgr ? std::to_string(mgr->CurrentDistance()) : "";
  SetText(RightEyeText, std::to_string(r));
  SetText(LeftEyeText, std::to_string(l));
  ShowMark(RightEye2.Get(), r);
  ShowMark(LeftEye.Get(), l);
  SetText(TextTestTimeLeft, "检测时间：" + VisionDate::Now().Text());
  // An earlier test counts only when both of its scores are there.
  if (LocalPrefs::HasKey(LEFT_KEY) && LocalPrefs::HasKey(RIGHT_KEY))
    SetText(TextSuggestion, FatigueAdvice::AgainstPrevious(LocalPrefs::GetInt(LEFT_KEY),
                                                           LocalPrefs::GetInt(RIGHT_KEY), l, r));
  else
    isFatigue(age);
  // Stored after the comparison above; storing first would compare the scores with themselves and
  // always give suggestion3. For the same reason a second call for the same test would find its
  // own scores as the previous ones.
  LocalPrefs::SetInt(LEFT_KEY, l);
  LocalPrefs::SetInt(RIGHT_KEY, r);
  SetText(PhoneNumText, Str(GameStatic::User_phone));
  SetText(TextDistance, distance + "厘米");
  ShowHead(age, sex);
  // Ages above 5 share one label, so 6 and 9 both read "≥6岁", while 4 reads "4岁".
  SetText(TextAge, UtilityTool::StringUtility::Format(
                       "{0}岁", age > 5 ? std::string("≥6") : std::to_string(age)));
  SetText(TextGlass, GlassText(glass));
  // The cast drops the fraction, so a reading of 0.758 is shown as 75%. The finished string is
  // kept for both the label and the record.
  std::string brightness = UtilityTool::StringUtility::Format(
      "{0}%", static_cast<int>(engine::Brightness::Read() * 100));
  SetText(TextBrightness, brightness);
  SetText(TextStartNum, std::to_string(startNum));
  // Resetting first keeps values of an earlier test out of the fields that are not assigned below.
  LastRecord = {};
  LastRecord.age = age;
  LastRecord.gender = sex;
  LastRecord.rightEye = r;
  LastRecord.leftEye = l;
  LastRecord.isGlasses = glass;
  LastRecord.testCm = distance;
  LastRecord.brightness = brightness;
  LastRecord.startNum = startNum;
  // Read back from the label because isFatigue may have left its text unchanged; this has to
  // follow the choice of advice, so the record holds what the page shows.
  LastRecord.advice = TextSuggestion ? TextSuggestion->GetText() : "";
}

// Shows stored values as they are: the advice is not worked out again, and neither the stored
// previous scores nor LastRecord changes, so viewing history does not affect the next comparison.
// The age is written in full, so 8 reads "8岁" here.
void FatigueResultData::ShowRecord(const FatigueTestConfig::SaveVisionCasePlugin& record) {
  SetText(PhoneNumText, Str(GameStatic::User_phone));
  ShowHead(record.age, record.gender);
  SetText(TextAge, std::to_string(record.age) + "岁");
  SetText(TextGlass, GlassText(record.isGlasses));
  SetText(RightEyeText, std::to_string(record.rightEye));
  SetText(LeftEyeText, std::to_string(record.leftEye));
  SetText(TextTestTimeLeft, record.createTime);
  SetText(TextSuggestion, record.advice);
  SetText(TextDistance, record.testCm + "厘米");
  SetText(TextBrightness, record.brightness);
  SetText(TextStartNum, std::to_string(record.startNum));
}
