// AstigmatiTest: the flow of the astigmatism self-test: the eye choice, the "all lines alike?"
// question, the dial of 24 numbered line ends (copies of Toggle under ToggleParent, placed on a
// ring of Radius around its centre), the mirrored marks (the two ends of a line are marked and
// unmarked together), the answer (the marked numbers ascending, joined by ";"), the record panel
// and the way back to the eye-care hub. LastResult holds the run's result (eye and answer text)
// for a records service, which the system does not have: nothing is sent.
#pragma once
#include <string>
#include <vector>

#include "app/vision/AstigmatismSelfTest/AstigmatiTestConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class AstigmatiTestRecord;

class AstigmatiTest : public engine::Component {
 public:
  static constexpr const char* BACK_SCENE = "EyeCare";
  static constexpr const char* RIGHT_EYE = "右眼";
  static constexpr const char* LEFT_EYE = "左眼";

  std::vector<int> _answers;
  engine::Handle<engine::GameObject> MainPlane;
  engine::Handle<engine::GameObject> ChiocePlane;
  engine::Handle<engine::GameObject> TestPlane;
  engine::Handle<engine::GameObject> NumberPlane;
  engine::Handle<engine::GameObject> AnswerPlane;
  engine::Handle<engine::GameObject> CImageL;
  engine::Handle<engine::GameObject> CImageR;
  engine::Handle<engine::GameObject> AImageW;  // the all-clear answer's picture
  engine::Handle<engine::GameObject> AImageY;  // the marked-lines answer's picture
  engine::Handle<engine::Text> TextAnswer;
  engine::Handle<engine::Toggle> Toggle;
  engine::Handle<AstigmatiTestRecord> record;
  bool isRight = false;
  bool isSyncing = false;
  engine::Handle<engine::GameObject> ToggleParent;
  float Radius = 440;
  AstigmatiTestConfig::AstiTestSavePlugin LastResult;

  void OnStart() override;
  void ButChoiceEye(bool IsRight);
  void ButClear(bool IsClear);
  void SetToggle();
  void ToggleValueChange(int index, bool isOn);
  void ButAnswer();
  void ClearBtnOnClick();
  void ButBackHome();
  void BackBtnOnClick();
  void ButtonCloseObject(engine::GameObject* go);
  void RecordBtnOnClick();

  // The line toggles of the dial now on screen, position 0 (number 1) first.
  const std::vector<engine::Handle<engine::Toggle>>& LineToggles() const { return _toggles; }

 private:
  void OnLineChanged(int position, bool isOn);
  void ShowAnswer(const std::string& text, bool allClear);
  std::vector<engine::Handle<engine::Toggle>> _toggles;
};
