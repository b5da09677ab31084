// ClassHomeView: the course menu ("LearnLearn" lessons, "PracticePractice" games): one handler per
// button, each switching to its content package through the scene switcher when it is alive.
// Which buttons a menu shows is scene data. Packages() lists every handler with its package.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

#define LUMI_CLASS_HOME_BUTTONS(X)                        \
  X(HomeBtnOnClick, "HomePage")                           \
  X(MultiplicationBtnOnClick, "99Multiplication")         \
  X(ComparisonOrderBtnOnClick, "ComparisonOrder")         \
  X(RecognitionUnitBtnOnClick, "RecognitionUnit")         \
  X(RecognizeNumbersBtnOnClick, "RecognizeNumbers")       \
  X(AddSubRulesBtnOnClick, "AddSubRules")                 \
  X(RecognizingRenminbiBtnOnClick, "RecognizingRenminbi") \
  X(RecognizingShapesBtnOnClick, "RecognizingShapes")     \
  X(RecognizingTimeBtnOnClick, "RecognizingTime")         \
  X(CountAndCountBtnOnClick, "CountAndCount")             \
  X(CompareAndCompareBtnOnClick, "CompareAndCompare")     \
  X(PlusOrMinusTenBtnOnClick, "PlusOrMinusTen")           \
  X(PlusOrMinusHundredBtnOnClick, "PlusOrMinusHundred")   \
  X(TimeConversionBtnOnClick, "TimeConversion")           \
  X(SupermarketCashierOnClick, "SupermarketCashier")      \
  X(MultiplyDivideBtnOnClick, "MultiplyDivide")           \
  X(UnitConversionBtnOnClick, "UnitConversion")

class ClassHomeView : public engine::Component {
 public:
#define LUMI_CLASS_HOME_DECLARE(handler, package) void handler();
  LUMI_CLASS_HOME_BUTTONS(LUMI_CLASS_HOME_DECLARE)
#undef LUMI_CLASS_HOME_DECLARE

  // (handler name, package name), in the order above.
  static std::vector<std::pair<std::string, std::string>> Packages();
};
