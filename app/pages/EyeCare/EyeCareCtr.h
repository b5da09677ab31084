// EyeCareCtr: the eye-care hub. On its first frame it restores a saved login and, logged in, asks
// for the home data again; a reply whose questionnaire flag is false opens the questionnaire on
// the popup stack (once per visit). Its handlers open the self-tests, the relaxation lessons, the
// eye-care web pages (which return here), the customer-service link and the home page. It
// empties the popup stack when its scene goes.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class EyeCareCtr : public engine::Component {
 public:

  engine::Handle<engine::GameObject> ConditionPanel;
  engine::Handle<engine::GameObject> BannerTest;

  void PostUserInfo();
  void BtnStrabismusSelfTest();
  void BtnFatigueTest();
  void BtnVisualTest();
  void BtnQuantitativeHyperopia();
  void BtnAstigmatismSelfTest();
  void BtnRelaxationTrain(std::string Name);
  void BtnAiWebUrl(std::string url);
  void ButTouchTeacher();
  void BtnBackHome();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  void OnStart() override;
  void OnDestroy() override;

 private:
  bool _questionnaireShown = false;
};
