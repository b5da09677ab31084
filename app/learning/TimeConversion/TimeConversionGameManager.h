// TimeConversionGameManager: clock reading: an analogue clock at a whole five minutes; the child
// types two hour digits and two minute digits (ClockTyping) and checks them.
#pragma once
#include "app/learning/PlusOrMinusTen/BaseChooseGameManager.h"
#include "app/learning/TimeConversion/ClockQuestion.h"

class TimeConversionGameManager : public BaseChooseGameManager {
 public:
  engine::Handle<engine::Text> HourText;
  engine::Handle<engine::Text> MinuteText;
  engine::Handle<engine::GameObject> HourHand;
  engine::Handle<engine::GameObject> MinuteHand;

  void StartGame() override;
  void RandomAnswer() override;
  void BtnSelectAnswer(int index) override;
  void ClearMinuteNum();
  void ClearHourNum();
  void BtnClearAnswer();
  void BtnCheckAnswer();

  const ClockQuestion& Question() const { return _question; }
  const ClockTyping& Typed() const { return _typing; }

 private:
  void ShowTyping();
  ClockQuestion _question;
  ClockTyping _typing;
};
