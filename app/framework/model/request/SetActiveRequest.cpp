#include "app/framework/model/request/SetActiveRequest.h"

#include <algorithm>

#include "app/framework/config/GameStatic.h"
#include "app/framework/control/HotUpdateCtr.h"
#include "engine/core/Input.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(SetActiveRequest) {
  t.Handler("OpenObject", &SetActiveRequest::OpenObject);
  t.Handler("CloseObject", &SetActiveRequest::CloseObject);
  t.Handler("ClearObject", &SetActiveRequest::ClearObject);
}

void SetActiveRequest::OpenObject(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(true);
  DropDestroyed();
  bool listed =
      std::any_of(_objects.begin(), _objects.end(), [go](const auto& h) { return h.Get() == go; });
  if (!listed) _objects.emplace_back(go);
}

void SetActiveRequest::CloseObject(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  std::erase_if(_objects, [go](const auto& h) { return h.Get() == go; });
}

void SetActiveRequest::ClearObject() {
  _objects.clear();
}

std::vector<engine::GameObject*> SetActiveRequest::Objects() const {
  std::vector<engine::GameObject*> out;
  for (auto& h : _objects)
    if (auto* g = h.Get()) out.push_back(g);
  return out;
}

void SetActiveRequest::DropDestroyed() {
  std::erase_if(_objects, [](const auto& h) { return !h; });
}

void SetActiveRequest::OnUpdate() {
  if (GameStatic::IsSetActiveRequest) return;
  if (!engine::Input::GetKeyDown(engine::Key::Back)) return;
  DropDestroyed();
  if (!_objects.empty()) {
    CloseObject(_objects.back().Get());
    return;
  }
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->LoginExpiredPanelSet();
}
