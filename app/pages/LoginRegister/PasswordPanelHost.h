// PasswordPanelHost: a page controller that sends the requests of the password panel. The panel
// lives in more than one scene (the login page, the personal center); it asks every host alive
// now, so it works through whichever page controller its scene holds. A host is listed from its
// creation until it is destroyed (weakly: a destroyed one drops out by itself).
#pragma once
#include <functional>
#include <vector>

#include "app/pages/LoginRegister/LoginRegistConfig.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Component;
}  // namespace engine

class PasswordPanelHost {
 public:
  using Done = std::function<void()>;

  virtual ~PasswordPanelHost() = default;
  // Posts the send-code request; on success the code countdown runs on `buttonObtain`.
  virtual void PostSendCode(LoginRegistConfig::GetCodePlugin plugin,
                            engine::Button* buttonObtain) = 0;
  // Posts the set-password request; on success `value` runs (when set), then the host's own step.
  virtual void PostModifyPassword(LoginRegistConfig::ModifyPasswordPlugin plugin, Done value) = 0;

  // The hosts alive now, oldest first.
  static std::vector<PasswordPanelHost*> Alive();

 protected:
  // `self` is the host's component; it is listed until destroyed.
  static void Register(engine::Component* self, PasswordPanelHost* host);
  // What every host's PostSendCode does: posts the request and, on success, runs the code
  // countdown on `buttonObtain` (its own text, else its first child text) as `self`'s coroutine.
  static void SendCodeWithCountdown(engine::Component* self,
                                    LoginRegistConfig::GetCodePlugin plugin,
                                    engine::Button* buttonObtain);

 private:
  struct Entry {
    engine::Handle<engine::Component> Owner;
    PasswordPanelHost* Host;
  };
  static inline std::vector<Entry> _hosts;
};
