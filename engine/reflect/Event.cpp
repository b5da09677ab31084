/*
 * Runs the handlers bound in scene data and the listeners added in code, and converts the bindings
 * from and to JSON. Read stores paths and names at once but defers finding the objects and
 * handlers, since the targets may not exist yet. Invoke then works from the resolved handles and
 * passes over bindings without a target. Copy duplicates the bindings for a cloned object and
 * remaps what they point to.
 */
#include "engine/reflect/Event.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/SceneValues.h"

namespace engine {
namespace {

// The one handler every object has: SetActive(bool).
const HandlerInfo& SetActiveHandler() {
  // There is no function to call, as the object itself does the work. Invoke recognises this
  // handler by its address, so one shared instance must serve all bindings.
  static const HandlerInfo h{"SetActive", ArgKind::Bool, nullptr};
  return h;
}

// Reads a constant argument of the handler's kind; false (with an error) when it does not fit.
bool ReadArg(const nlohmann::json& a, ArgKind kind, Event::Binding& b, LoadContext& ctx) {
  // A break means the value has the wrong kind and leads to the shared message at the end; cases
  // with a message of their own return at once.
  switch (kind) {
    case ArgKind::None:
      ctx.Fail("handler \"" + b.HandlerName + "\" takes no argument, but one is given");
      return false;
    case ArgKind::Bool:
      if (!a.is_boolean()) break;
      b.Arg = Value(a.get<bool>());
      return true;
    case ArgKind::Int: {
      int n = 0;
      if (!SceneInteger(a, n)) break;
      b.Arg = Value(n);
      return true;
    }
    case ArgKind::Float: {
      float x = 0;
      if (!SceneFloat(a, x)) break;
      b.Arg = Value(x);
      return true;
    }
    case ArgKind::String:
      if (!a.is_string()) break;
      b.Arg = Value(a.get<std::string>());
      return true;
    case ArgKind::Object: {
      // An explicit null is a valid argument: the handler then gets a null object, not the event's
      // own value.
      if (a.is_null()) {
        b.Arg = Value(static_cast<GameObject*>(nullptr));
        return true;
      }
      if (!a.is_string()) break;
      GameObject* g = ctx.ResolvePath(a.get<std::string>(), nullptr);
      if (!g) {
        ctx.Fail("argument of \"" + b.HandlerName + "\": no object at \"" + a.get<std::string>() +
                 "\"");
        return false;
      }
      b.Arg = Value(g);
      return true;
    }
  }
  ctx.Fail("argument of \"" + b.HandlerName + "\" must be " + ArgKindName(kind) + ", found " +
           SceneValueText(a));
  return false;
}

}  // namespace

int Event::AddListener(std::function<void(const Value&)> listener) {
  // Ids are not reused after a removal, so an old id can't remove a newer listener.
  int id = _nextId++;
  _listeners.emplace_back(id, std::move(listener));
  return id;
}

int Event::AddListener(std::function<void()> listener) {
  // Wrapped to drop the value, so both forms share one list and one series of ids.
  return AddListener([l = std::move(listener)](const Value&) { l(); });
}

void Event::RemoveListener(int id) {
  std::erase_if(_listeners, [id](auto& p) { return p.first == id; });
}

void Event::RemoveAllListeners() {
  _listeners.clear();
}

void Event::Invoke(const Value& value) const {
  auto bindings = Bindings;  // a handler may change this event
  for (auto& b : bindings) {
    const Value& v = b.Arg ? *b.Arg : value;
    // Must come before the general path, because this handler has no function and its target is in
    // the object handle.
    if (b.Handler == &SetActiveHandler()) {
      if (GameObject* g = b.TargetObject.Get()) g->SetActive(v.AsBool());
      continue;
    }
    Component* target = b.Target.Get();
    // Skips a binding that was never resolved or whose component is gone.
    if (!target || !b.Handler) continue;
    const HandlerInfo* h = b.Handler;
    Engine::Guard(h->Name.c_str(), target, [&] { h->Call(*target, v); });
  }
  // Copied after the bound handlers ran: a listener they add is called in this round, while
  // changes made by a listener count from the next Invoke.
  auto listeners = _listeners;
  for (auto& [id, l] : listeners) {
    // Caught for each listener, so one that throws a standard exception doesn't keep the rest from
    // running.
    try {
      l(value);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "event listener");
    }
  }
}

void FieldCodec<Event>::Read(Event& out, const nlohmann::json& j, LoadContext& ctx, GameObject*) {
  if (!j.is_array()) return ctx.Fail("expected a list of {\"target\", \"handler\", \"arg\"}");
  out.Bindings.clear();
  // Each binding is resolved once the whole tree exists; the list is filled in scene order.
  out.Bindings.resize(j.size());
  // The deferred steps keep this pointer and an index, so the Event must stay at its address and
  // keep its bindings until they have run.
  Event* ev = &out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    if (!item.is_object() || !item.contains("target") || !item["target"].is_string() ||
        !item.contains("handler") || !item["handler"].is_string()) {
      ctx.Fail("each binding needs \"target\" (a path) and \"handler\" (a name)");
      // The slot stays behind unresolved, which keeps the other indexes in step with the scene's
      // list.
      continue;
    }
    ev->Bindings[i].TargetPath = item["target"].get<std::string>();
    ev->Bindings[i].HandlerName = item["handler"].get<std::string>();
    nlohmann::json arg = item.contains("arg") ? item["arg"] : nlohmann::json();
    // Tells a missing "arg" from "arg": null, which look the same in the copied value but mean
    // different things.
    bool hasArg = item.contains("arg");
    ctx.Defer([ev, i, arg, hasArg](LoadContext& c) {
      Event::Binding& b = ev->Bindings[i];
      GameObject* g = c.ResolvePath(b.TargetPath, nullptr);
      if (!g) return c.Fail("no object at \"" + b.TargetPath + "\"");
      std::string type, name = b.HandlerName;
      // "Slider.SetValue" splits into the type "Slider" and the name "SetValue"; without a dot any
      // component type will do.
      if (auto dot = name.find('.'); dot != std::string::npos) {
        type = name.substr(0, dot);
        name = name.substr(dot + 1);
      }
      const HandlerInfo* handler = nullptr;
      // A bare "SetActive" means the object, even if a component has a handler of that name; that
      // one needs its type in front.
      if (name == "SetActive" && (type.empty() || type == "GameObject")) {
        handler = &SetActiveHandler();
        b.TargetObject.Reset(g);
      } else {
        for (auto& comp : g->AllComponents()) {
          const TypeInfo* t = comp->Type();
          // The first live component with the handler wins, so a type in front is what chooses
          // between two that share a name.
          if (!t || !comp->IsAlive() || (!type.empty() && !t->IsA(type))) continue;
          if (const HandlerInfo* h = t->FindHandler(name)) {
            handler = h;
            b.Target.Reset(comp.get());
            break;
          }
        }
      }
      if (!handler)
        return c.Fail("no handler \"" + b.HandlerName + "\" on \"" + b.TargetPath + "\"");
      b.Handler = handler;
      if (hasArg) ReadArg(arg, handler->Arg, b, c);
    });
  }
}

nlohmann::json FieldCodec<Event>::Write(const Event& v) {
  nlohmann::json a = nlohmann::json::array();
  for (auto& b : v.Bindings) {
    nlohmann::json o = {{"target", b.TargetPath}, {"handler", b.HandlerName}};
    if (b.Arg) o["arg"] = b.Arg->AsString();
    a.push_back(o);
  }
  return a;
}

void FieldCodec<Event>::Copy(Event& dst, const Event& src, const RemapTable& map) {
  // Listeners added in code are not copied: dst keeps the ones it has.
  dst.Bindings = src.Bindings;
  for (auto& b : dst.Bindings) {
    if (Component* t = b.Target.Get()) b.Target.Reset(map.Map(t));
    if (GameObject* g = b.TargetObject.Get()) b.TargetObject.Reset(map.Map(g));
    // An object passed as the argument needs remapping just as the targets do; other constants
    // stay as copied.
    if (b.Arg && b.Arg->Kind() == ArgKind::Object) b.Arg = Value(map.Map(b.Arg->AsObject()));
  }
}

}  // namespace engine
