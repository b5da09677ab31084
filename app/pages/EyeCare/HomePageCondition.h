// HomePageCondition: the vision questionnaire. BtnSubmit sends the label of the answer chosen (the
// last toggle on in child order under TogglesTransform; with none on, the answer of the previous
// submit on this panel; with neither, nothing is sent). A successful submit thanks the user and
// closes the panel through the popup stack; a failed one leaves it open with its choice.
#pragma once
#include <functional>

#include "app/pages/HomePage/HomePageConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

class HomePageCondition : public engine::Component {
 public:
  static constexpr const char* THANKS_TIP = "感谢一路有你！\n视力情况提交成功!";

  engine::Handle<engine::GameObject> TogglesTransform;

  void BtnSubmit();
  void PostVIisionCondition(HomePageConfig::UserVisionLabelsPlugin plugin,
                            std::function<void()> action);
  void CloseObject();

  engine::Toggle* CurrentToggle() const { return _currentToggle.Get(); }

 private:
  engine::Handle<engine::Toggle> _currentToggle;
};
