// Event: a list of handlers bound in scene data (each with zero or one constant argument, or
// taking the event's own value) plus listeners added in code. Buttons, toggles and sliders
// raise one.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

class Event {
 public:
  struct Binding {
    Handle<Component> Target;         // the component whose handler runs
    Handle<GameObject> TargetObject;  // for the built-in object handler "SetActive"
    const HandlerInfo* Handler = nullptr;
    std::optional<Value> Arg;             // empty: pass the event's own value
    std::string TargetPath, HandlerName;  // as written, for messages
  };

  int AddListener(std::function<void(const Value&)> listener);
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // Bound handlers first (in scene order), then listeners.
  void Invoke(const Value& value = {}) const;
  size_t BindingCount() const { return Bindings.size(); }

  std::vector<Binding> Bindings;

 private:
  std::vector<std::pair<int, std::function<void(const Value&)>>> _listeners;
  int _nextId = 1;
};

template <>
struct FieldCodec<Event> {
  static std::string TypeText() { return "event"; }
  static void Read(Event& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self);
  static nlohmann::json Write(const Event& v);
  static void Copy(Event& dst, const Event& src, const RemapTable& map);
};

}  // namespace engine
