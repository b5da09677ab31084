/*
 * Keeps the open panels in a list whose last entry is the one the back key acts on. OpenObject and
 * CloseObject keep visibility and list in step, and OnUpdate takes one entry off for a key press.
 * Entries hold handles, so panels destroyed elsewhere are found empty and dropped before the list
 * is used.
 */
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
  // A panel that is already listed keeps its old place and back action; reopening does not bring
  // it to the top.
  bool listed = std::any_of(_objects.begin(), _objects.end(),
                            [go](const Entry& e) { return e.Object.Get() == go; });
  if (!listed) _objects.push_back({engine::Handle<engine::GameObject>(go), {}});
}

void SetActiveRequest::OpenObjectWithBack(engine::GameObject* go, std::function<void()> onBack) {
  if (!go) return;
  OpenObject(go);
  // OpenObject has just made sure that the entry exists, so the action finds its place.
  for (Entry& e : _objects)
    if (e.Object.Get() == go) e.OnBack = std::move(onBack);
}

void SetActiveRequest::CloseObject(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  std::erase_if(_objects, [go](const Entry& e) { return e.Object.Get() == go; });
}

void SetActiveRequest::ClearObject() {
  _objects.clear();
}

std::vector<engine::GameObject*> SetActiveRequest::Objects() const {
  std::vector<engine::GameObject*> out;
  for (const Entry& e : _objects)
    if (auto* g = e.Object.Get()) out.push_back(g);
  return out;
}

void SetActiveRequest::DropDestroyed() {
  std::erase_if(_objects, [](const Entry& e) { return !e.Object; });
}

void SetActiveRequest::OnUpdate() {
  if (GameStatic::IsSetActiveRequest) return;
  if (!engine::Input::GetKeyDown(engine::Key::Back)) return;
  DropDestroyed();
  if (!_objects.empty()) {
    // Taken off the list before its action runs, so the action may itself open or close panels and
    // change _objects.
    Entry top = std::move(_objects.back());
    _objects.pop_back();
    if (top.OnBack)
      top.OnBack();
    else if (engine::GameObject* go = top.Object.Get())
      go->SetActive(false);
    return;
  }
  if (HotUpdateCtr::Instance) HotUpdateCtr::Instance->LoginExpiredPanelSet();
}
