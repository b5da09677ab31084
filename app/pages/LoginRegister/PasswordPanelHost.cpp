/*
 * Keeps one list of page controllers that can send the password panel's requests, and the
 * send-code request they can share. A controller registers itself once when it is created; there
 * is no call to leave, because Alive drops the entries whose component is gone.
 */
#include "app/pages/LoginRegister/PasswordPanelHost.h"

#include <algorithm>

#include "app/framework/config/HttpFromConfig.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/tools/HttpWeb.h"
#include "app/framework/tools/JsonUploadStream.h"
#include "app/framework/tools/UIUtility.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// The label that shows the countdown: on the button's own object, else its first child text.
engine::Text* LabelOf(engine::Button* button) {
  // The result can be null when the button has no text at all; it is passed on to the countdown as
  // it is.
  if (auto* own = button->Owner()->GetComponent<engine::Text>()) return own;
  return button->Owner()->GetComponentInChildren<engine::Text>(true);
}
}  // namespace

void PasswordPanelHost::SendCodeWithCountdown(engine::Component* self,
                                              LoginRegistConfig::GetCodePlugin plugin,
                                              engine::Button* buttonObtain) {
  engine::Handle<engine::Component> host(self);
  engine::Handle<engine::Button> button(buttonObtain);
  HttpWeb::PostJson(HttpFromConfig::Make(
      "获取验证码", std::string(HttpsConfig::SendCode), JsonUploadStream::Of(std::move(plugin)),
      [host, button](HttpFromConfig&) {
        // Tested when the reply arrives, not when the request is sent. Both are needed: the host
        // runs the coroutine and the button is what it changes.
        if (host && button)
          host->StartCoroutine(
              UtilityTool::UIUtility::CodeCountdown(button.Get(), LabelOf(button.Get())));
      },
      nullptr));
}

void PasswordPanelHost::Register(engine::Component* self, PasswordPanelHost* host) {
  // Duplicates are not filtered; registering twice would list the host twice and send each of the
  // panel's requests twice.
  _hosts.push_back({engine::Handle<engine::Component>(self), host});
}

std::vector<PasswordPanelHost*> PasswordPanelHost::Alive() {
  // Must come before the copy: Host is a plain pointer, valid just as long as Owner is. The order
  // of the rest is kept, so A, B, C with B destroyed gives A, C.
  std::erase_if(_hosts, [](const Entry& e) { return !e.Owner; });
  std::vector<PasswordPanelHost*> out;
  for (auto& e : _hosts) out.push_back(e.Host);
  return out;
}
