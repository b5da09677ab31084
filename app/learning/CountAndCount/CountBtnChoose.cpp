/*
 * Connects a number button to the first CountGameController found. OnCreate keeps the owner's
 * button, OnStart finds the controller and adds the click listener unless the controller lists
 * that button, and OnButtonClick forwards Number. Apart from this, a check registered with
 * SceneReader reports buttons that are wired both ways.
 */
#include "app/learning/CountAndCount/CountBtnChoose.h"

#include "app/learning/CountAndCount/CountGameController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(CountBtnChoose) {
  t.Field("Number", &CountBtnChoose::Number);
  t.Handler("OnButtonClick", &CountBtnChoose::OnButtonClick);
}

namespace {
// A number button in a controller's list that also carries a CountBtnChoose is wired twice.
[[maybe_unused]] const bool g_checkRegistered = engine::SceneReader::AddCheck(
    [](const engine::Scene& scene, const std::string& file, std::vector<std::string>& problems) {
      // Walks from the roots to the controllers and their lists, so a button is reported once for
      // each list entry that holds it.
      for (engine::GameObject* root : scene.Roots())
        for (auto* controller : root->GetComponentsInChildren<CountGameController>(true))
          for (auto& b : controller->NumberButtons)
            if (b && b->Owner()->GetComponent<CountBtnChoose>())
              problems.push_back(file + ": " + b->Owner()->Path() +
                                 ": a number button wired both by the list of " +
                                 controller->Owner()->Path() + " and by its CountBtnChoose");
    });
}  // namespace

void CountBtnChoose::OnCreate() {
  _button.Reset(Owner()->GetComponent<engine::Button>());
}

void CountBtnChoose::OnStart() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  auto controllers = e->FindAll<CountGameController>(true);
  // Without a controller no listener is added and IsWired stays false.
  if (controllers.empty()) return;
  _controller.Reset(controllers.front());
  if (!_button) return;
  // The list already reports the button's place. A second listener would report Number as well:
  // the third listed button with Number left at 1 would send both 3 and 1 for one tap.
  if (_controller->IsListed(_button.Get())) {
    engine::Log::Warning("CountBtnChoose: " + Owner()->Path() +
                         " is a listed number button already; it reports through the list only");
    return;
  }
  _button->OnClick.AddListener([this] { OnButtonClick(); });
  _wired = true;
}

void CountBtnChoose::OnButtonClick() {
  // OnButtonClick is also registered as a handler, so it can be called while _controller is still
  // empty.
  if (_controller) _controller->OnNumberButtonClick(Number);
}
