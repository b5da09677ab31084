// ClassicCaseCtr: the controller of the classic-case page. On its first frame it takes the view
// of its child "ClassicCase" and asks for the amblyopia cases; each reply refills the shown list.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "app/pages/ClassicCase/ClassicCaseConfig.h"
#include "engine/core/GameObject.h"

class ClassicCaseView;

class ClassicCaseCtr : public BehaviourSingleton<ClassicCaseCtr> {
 public:
  static constexpr const char* VIEW_CHILD = "ClassicCase";

  void PostClassicCase(ClassicCaseConfig::ClassicCasePlugin plugin);
  void ButBack();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Handle<ClassicCaseView> _view;
};
