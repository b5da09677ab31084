/*
 * Runs the resend countdown on a button and its label, and wraps sprite creation and dropdown
 * filling for callers.
 */
#include "app/framework/tools/UIUtility.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace {
// Either widget may be destroyed during a wait, so the handles are tested again before each use;
// the count goes on without them.
engine::Task Countdown(engine::Handle<engine::Button> button, engine::Handle<engine::Text> label) {
  if (button) button->SetInteractable(false);
  int time = UtilityTool::UIUtility::COUNTDOWN_SECONDS;
  while (time > 0) {
    if (label) label->SetText(std::to_string(time));
    co_await engine::WaitSeconds{1.0f};
    --time;
  }
  if (button) button->SetInteractable(true);
  if (label) label->SetText(UtilityTool::UIUtility::COUNTDOWN_DONE_TEXT);
}
}  // namespace

engine::Task UtilityTool::UIUtility::CodeCountdown(engine::Button* bCode, engine::Text* tCode) {
  // The raw pointers become weak handles here, before the first wait, as the coroutine outlives
  // this call.
  return Countdown(engine::Handle<engine::Button>(bCode), engine::Handle<engine::Text>(tCode));
}

engine::SpriteRef UtilityTool::UIUtility::TextureToSprite(engine::Texture* texture) {
  return engine::Sprite::FromTexture(texture);
}

void UtilityTool::UIUtility::SetDropdown(engine::Dropdown* dropdown,
                                         const std::vector<std::string>& strings) {
  if (!dropdown) return;
  // Old options go first because AddOption appends; an empty list leaves the dropdown empty.
  dropdown->ClearOptions();
  for (const auto& s : strings) dropdown->AddOption(s);
}
