#include "app/pages/LoginRegister/PasswordPanelHost.h"

#include <algorithm>

#include "engine/core/Component.h"

void PasswordPanelHost::Register(engine::Component* self, PasswordPanelHost* host) {
  _hosts.push_back({engine::Handle<engine::Component>(self), host});
}

std::vector<PasswordPanelHost*> PasswordPanelHost::Alive() {
  std::erase_if(_hosts, [](const Entry& e) { return !e.Owner; });
  std::vector<PasswordPanelHost*> out;
  for (auto& e : _hosts) out.push_back(e.Host);
  return out;
}
