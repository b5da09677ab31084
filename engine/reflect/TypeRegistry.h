// TypeRegistry: components register by type name with their fields and public handlers, so that
// scene files can create them, set fields, point at objects and bind events to handlers.
//
//   LUMI_COMPONENT(Counter) {           // in Counter.cpp, inside the type's namespace
//     t.Field("Label", &Counter::Label);
//     t.Handler("Add", &Counter::Add);  // void Add(int)
//   }
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Value.h"

namespace engine {

using Json = nlohmann::json;

// A field with its C++ type erased. The three functions cast the Component to the registered type
// without a check, so they may only be given a component of that type or of one derived from it.
struct FieldInfo {
  std::string Name;
  std::string TypeText;
  std::function<void(Component&, const Json&, LoadContext&)> Read;
  std::function<Json(const Component&)> Write;
  std::function<void(Component& dst, const Component& src, const RemapTable&)> Copy;
};

// Arg tells a caller which kind of Value the handler expects. With ArgKind::None, Call ignores the
// Value it is given.
struct HandlerInfo {
  std::string Name;
  ArgKind Arg = ArgKind::None;
  std::function<void(Component&, const Value&)> Call;
};

// A registered type; its Name is the one that scene files use.
struct TypeInfo : ComponentType {
  std::type_index Type = typeid(void);
  // typeid(void) stands for no base, and BaseInfo then returns null.
  std::type_index BaseType = typeid(void);
  std::function<std::unique_ptr<Component>()> Create;  // empty for abstract types
  std::vector<FieldInfo> Fields;
  std::vector<HandlerInfo> Handlers;

  const TypeInfo* BaseInfo() const;
  // Searched in this type, then its bases.
  const FieldInfo* FindField(const std::string& name) const;
  const HandlerInfo* FindHandler(const std::string& name) const;
  bool IsA(const std::string& typeName) const override;
};

class TypeRegistry {
 public:
  // Returns the record for the caller to fill. The registry owns it and never removes it, so the
  // reference stays good while the program runs.
  static TypeInfo& Add(const std::string& name, std::type_index type);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();
  // Creates a registered component by name (nullptr when unknown or abstract).
  static std::unique_ptr<Component> Create(const std::string& name);
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    // Only the type index is kept, and the record is looked up on each walk, so a base may be
    // registered after the types derived from it.
    _info.BaseType = typeid(B);
    return *this;
  }

  // C is deduced apart from T because &T::Member has the type of the class that declares the
  // member, which may be a base of T.
  template <typename F, typename C>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.Name = name;
    f.TypeText = FieldCodec<F>::TypeText();
    // The lambda captures just the member pointer. The codec writes straight into the component's
    // member and is also given the component's owner.
    f.Read = [member](Component& c, const Json& j, LoadContext& ctx) {
      FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx, c.Owner());
    };
    f.Write = [member](const Component& c) {
      return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
    };
    f.Copy = [member](Component& dst, const Component& src, const RemapTable& map) {
      FieldCodec<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
    };
    _info.Fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through a getter and a setter.
  template <typename F>
  TypeBuilder& Property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
    FieldInfo f;
    f.Name = name;
    f.TypeText = FieldCodec<F>::TypeText();
    f.Read = [setter](Component& c, const Json& j, LoadContext& ctx) {
      // The codec fills a value-initialised temporary, because there is no member to write into;
      // the setter then receives the result.
      F v{};
      FieldCodec<F>::Read(v, j, ctx, c.Owner());
      (static_cast<T&>(c).*setter)(v);
    };
    f.Write = [getter](const Component& c) {
      return FieldCodec<F>::Write((static_cast<const T&>(c).*getter)());
    };
    // Copying also goes through the setter, so whatever it does on assignment happens on the
    // destination too.
    f.Copy = [getter, setter](Component& dst, const Component& src, const RemapTable&) {
      (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
    };
    _info.Fields.push_back(std::move(f));
    return *this;
  }

  template <typename C>
  TypeBuilder& Handler(const char* name, void (C::*fn)()) {
    _info.Handlers.push_back(
        {name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <typename C, typename A>
  TypeBuilder& Handler(const char* name, void (C::*fn)(A)) {
    using P = std::decay_t<A>;
    // The kind comes from the decayed parameter type, so a handler taking const std::string& gives
    // P = std::string and ArgKind::String.
    ArgKind kind = ArgKindOf<P>();
    _info.Handlers.push_back({name, kind, [fn](Component& c, const Value& v) {
                                (static_cast<T&>(c).*fn)(FromValue<P>(v));
                              }});
    return *this;
  }

 private:
  // Picks the kind at compile time. The assertion depends on P, so it fires only when a handler
  // with an unsupported argument type is registered, not whenever the header is included.
  template <typename P>
  static constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<P, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>)
      return ArgKind::String;
    else if constexpr (std::is_same_v<P, GameObject*>)
      return ArgKind::Object;
    else
      static_assert(sizeof(P) == 0, "handler argument: bool, int, float, string or GameObject*");
  }
  // Converts instead of demanding an exact kind: an int Value of 3 reaches a float handler as
  // 3.0f. The last branch can only be GameObject*, since ArgKindOf has already rejected other
  // types.
  template <typename P>
  static P FromValue(const Value& v) {
    if constexpr (std::is_same_v<P, bool>)
      return v.AsBool();
    else if constexpr (std::is_same_v<P, int>)
      return v.AsInt();
    else if constexpr (std::is_same_v<P, float>)
      return v.AsFloat();
    else if constexpr (std::is_same_v<P, std::string>)
      return v.AsString();
    else
      return v.AsObject();
  }
  // Refers to the registry's own record, so each builder call takes effect there at once.
  TypeInfo& _info;
};

// Create stays empty when T is abstract or has no default constructor; such a type can still
// supply fields and handlers to derived types. The constant true result exists so that a static
// variable can be initialised by this call.
template <typename T>
bool RegisterComponent(const char* name, void (*fill)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(T));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.Create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder<T> b(info);
  fill(b);
  return true;
}

}  // namespace engine

// Declares the fill function, registers the type through a static initialiser, and ends with the
// function's header so that the braces after the macro become its body. T is both pasted into
// identifiers and turned into the registered name, so it must be a plain unqualified name:
// LUMI_COMPONENT(Counter) registers "Counter".
#define LUMI_COMPONENT(T)                                  \
  static void LumiFill_##T(::engine::TypeBuilder<T>& t);   \
  [[maybe_unused]] static const bool lumi_registered_##T = \
      ::engine::RegisterComponent<T>(#T, &LumiFill_##T);   \
  static void LumiFill_##T([[maybe_unused]] ::engine::TypeBuilder<T>& t)
