/*
 * Filters the frame's input down to one tap on a marked button and passes it to OnClickLogManager.
 * TouchHook takes a touch or a mouse press, checks consent and login, then asks the event system
 * what lies under it.
 */
#include "app/framework/model/ButtonOnClick.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/model/OnClickLogManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

LUMI_COMPONENT(ButtonOnClick) {
  t.Field("ChinaName", &ButtonOnClick::ChinaName);
}

void ButtonOnClick::AddLogData() {
  OnClickLogManager::GetInstance().AddLogData(
      OnClickLogManager::ClickLog::Now(ChinaName, Owner() ? Owner()->Name() : ""));
}

void ButtonOnClick::TouchHook() {
  // On the desktop a press of the left button (the mouse pointer) is the touch.
  engine::Touch touch;
  if (engine::Input::TouchCount() > 0) {
    // Only the first touch counts; further fingers in the same frame are ignored.
    touch = engine::Input::Touches()[0];
  } else {
    bool clicked = false;
    for (const engine::PointerEvent& e : engine::Input::PointerEvents())
      if (e.Id == -1 && e.Phase == engine::PointerPhase::Began) {
        touch = {-1, e.Phase, e.Position};
        clicked = true;
        break;
      }
    if (!clicked) return;
  }
  if (!GameStatic::IsMyUserStatement || !GameStatic::IsLogin) return;
  if (touch.Phase != engine::PointerPhase::Began) return;
  engine::EventSystem* events = engine::EventSystem::Current();
  if (!events || !events->IsPointerOverGameObject(touch.FingerId)) return;
  std::vector<engine::GameObject*> hits = events->RaycastAll(touch.Position);
  if (hits.empty()) return;
  // The front hit is the topmost one, so an unmarked element covering a marked button keeps the
  // tap from being recorded.
  if (auto* marker = hits.front()->GetComponent<ButtonOnClick>()) marker->AddLogData();
}
