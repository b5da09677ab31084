// VisualDevelopmentCtr: the controller of the teachers' page. On its first frame it takes the
// view of its child "TeacherView" and asks for the teacher list once.
#pragma once
#include "app/framework/tools/BehaviourSingleton.h"
#include "engine/core/GameObject.h"

class VisualTeacherView;

class VisualDevelopmentCtr : public BehaviourSingleton<VisualDevelopmentCtr> {
 public:
  static constexpr const char* VIEW_CHILD = "TeacherView";

  void PostTeacherInfo();
  void ButBackHomePage();
  void OpenObject(engine::GameObject* go);
  void CloseObject(engine::GameObject* go);

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Handle<VisualTeacherView> _teacherView;
};
