// FieldCodec<F>: how a field of type F is read from scene data, written for dumps and reads, and
// copied when a template is instantiated (handles into the cloned subtree are remapped).
#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/SceneValues.h"

namespace engine {

// Names of an enumeration's values, for scene data ("Portrait" rather than 1).
template <typename E>
struct EnumNames {
  // Null means the enumeration has no names: Read then takes any number that fits the type, and
  // Write gives the number. LUMI_ENUM_NAMES supplies a table by specialization, which must be
  // declared before the codec for that enumeration is first used.
  static const std::vector<std::pair<const char*, E>>* Get() { return nullptr; }
};

// Tells handles from other fields at compile time and gives the type they point to, which Read
// needs to choose between an object and a component.
template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
// Does the same for lists: for a vector of Vec2, Item is Vec2, and the codec calls itself for that
// type.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
  using Item = T;
};

// Serves the common field types from one template, choosing the branch at compile time so that
// just the code for F is compiled. A type with rules of its own gets a specialization instead, as
// Event does. Read reports unfit input through the context rather than by a return value.
template <typename F, typename = void>
struct FieldCodec {
  // Nested lists build up their text, as in "list of list of int". The static_assert depends on F,
  // so it stops the build just for a type that reaches it.
  static std::string TypeText() {
    // Tested before the integral branch, because std::is_integral_v holds for bool too and would
    // name it "int".
    if constexpr (std::is_same_v<F, bool>)
      return "bool";
    else if constexpr (std::is_enum_v<F>)
      return "enum";
    else if constexpr (std::is_integral_v<F>)
      return "int";
    else if constexpr (std::is_floating_point_v<F>)
      return "float";
    else if constexpr (std::is_same_v<F, std::string>)
      return "string";
    else if constexpr (std::is_same_v<F, Vec2>)
      return "vec2";
    else if constexpr (std::is_same_v<F, Color>)
      return "color";
    else if constexpr (std::is_same_v<F, nlohmann::json>)
      return "data";
    else if constexpr (IsHandle<F>::value)
      return "reference";
    else if constexpr (IsVector<F>::value)
      return "list of " + FieldCodec<typename IsVector<F>::Item>::TypeText();
    else
      static_assert(sizeof(F) == 0, "no FieldCodec for this field type");
  }

  static void Read(F& out, const nlohmann::json& j, LoadContext& ctx, GameObject* self) {
    if constexpr (std::is_same_v<F, bool>) {
      if (!j.is_boolean()) return ctx.Fail("expected true or false, found " + SceneValueText(j));
      out = j.get<bool>();
    } else if constexpr (std::is_enum_v<F>) {
      const auto* names = EnumNames<F>::Get();
      // A number must be one of the named values (any value of the type when none are named).
      if (std::underlying_type_t<F> n{}; SceneInteger(j, n)) {
        // Starts true when there is no table, so any number that fits passes. If the names cover 0
        // to 3, then 2 is accepted and 7 goes on to the failure below.
        bool named = !names;
        if (names)
          for (auto& [name, v] : *names) named = named || v == static_cast<F>(n);
        if (named) {
          out = static_cast<F>(n);
          return;
        }
      }
      if (j.is_string() && names) {
        for (auto& [n, v] : *names)
          if (j.get<std::string>() == n) {
            out = v;
            return;
          }
      }
      // Reached when neither a number nor a name matched; the field keeps its value, and the
      // message lists the names if there are some.
      std::string known;
      if (names)
        for (auto& [n, v] : *names) known += (known.empty() ? "" : ", ") + std::string(n);
      ctx.Fail("unknown value " + SceneValueText(j) +
               (known.empty() ? "" : " (one of: " + known + ")"));
    } else if constexpr (std::is_integral_v<F>) {
      if (!SceneInteger(j, out))
        return ctx.Fail("expected a whole number in range, found " + SceneValueText(j));
    } else if constexpr (std::is_floating_point_v<F>) {
      float v = 0;
      if (!SceneFloat(j, v)) return ctx.Fail("expected a number, found " + SceneValueText(j));
      out = v;
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (!j.is_string()) return ctx.Fail("expected a text, found " + SceneValueText(j));
      out = j.get<std::string>();
    } else if constexpr (std::is_same_v<F, Vec2>) {
      // Filled apart from the field, so [1, "a"] leaves the old value whole instead of changing x
      // alone.
      Vec2 v;
      if (j.is_array() && j.size() == 2 && SceneFloat(j[0], v.x) && SceneFloat(j[1], v.y))
        out = v;
      else
        ctx.Fail("expected [x, y], found " + SceneValueText(j));
    } else if constexpr (std::is_same_v<F, Color>) {
      // Text that doesn't parse falls through the array test and ends at the shared message.
      if (j.is_string() && Color::Parse(j.get<std::string>().c_str(), out)) return;
      Color c;
      if (j.is_array() && (j.size() == 3 || j.size() == 4) && SceneFloat(j[0], c.r) &&
          SceneFloat(j[1], c.g) && SceneFloat(j[2], c.b) &&
          (j.size() == 3 || SceneFloat(j[3], c.a))) {
        // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
        if (j.size() == 3) c.a = 1.0f;
        out = c;
        return;
      }
      ctx.Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], found " +
               SceneValueText(j));
    } else if constexpr (std::is_same_v<F, nlohmann::json>) {
      out = j;
    } else if constexpr (IsHandle<F>::value) {
      if (j.is_null()) {
        // Null clears the handle at once; a path has to wait for the deferred step.
        out.Reset();
        return;
      }
      if (!j.is_string()) return ctx.Fail("expected a path, found " + SceneValueText(j));
      std::string path = j.get<std::string>();
      // The lookup writes through this pointer later, so the field must neither move nor be
      // destroyed before the deferred steps have run. The path is captured by value, as the local
      // string is gone by then.
      F* slot = &out;
      ctx.Defer([slot, path, self](LoadContext& c) {
        GameObject* g = c.ResolvePath(path, nullptr);
        if (!g) return c.Fail("no object at \"" + path + "\"");
        using Target = typename IsHandle<F>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
          slot->Reset(g);
        } else {
          // The path names just the object; the handle's type decides which component is taken
          // from it.
          Target* t = g->template GetComponent<Target>();
          if (!t) return c.Fail("the object at \"" + path + "\" has no such component");
          slot->Reset(t);
        }
        (void)self;
      });
    } else if constexpr (IsVector<F>::value) {
      if (!j.is_array()) return ctx.Fail("expected a list, found " + SceneValueText(j));
      // Clearing first gives each item its default value; resizing alone would leave an old value
      // wherever an item fails to read.
      out.clear();
      out.resize(j.size());
      // Handles defer with pointers into the list, so the list must be sized first.
      for (size_t i = 0; i < j.size(); ++i)
        FieldCodec<typename IsVector<F>::Item>::Read(out[i], j[i], ctx, self);
    }
  }

  static nlohmann::json Write(const F& v) {
    if constexpr (std::is_enum_v<F>) {
      // A value missing from the table falls through to its number.
      if (const auto* names = EnumNames<F>::Get())
        for (auto& [n, e] : *names)
          if (e == v) return n;
      return static_cast<int>(v);
    } else if constexpr (std::is_same_v<F, Vec2>) {
      return nlohmann::json::array({v.x, v.y});
    } else if constexpr (std::is_same_v<F, Color>) {
      return nlohmann::json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (IsHandle<F>::value) {
      auto* t = v.Get();
      // Null matches what Read takes as a cleared handle.
      if (!t) return nullptr;
      if constexpr (std::is_same_v<typename IsHandle<F>::Target, GameObject>)
        return t->Path();
      else
        return t->Owner() ? t->Owner()->Path() : "";
    } else if constexpr (IsVector<F>::value) {
      nlohmann::json a = nlohmann::json::array();
      // Items go through their own codec, so handles in a list come out as paths and enumerations
      // as names.
      for (auto& item : v) a.push_back(FieldCodec<typename IsVector<F>::Item>::Write(item));
      return a;
    } else {
      return v;
    }
  }

  // Used when a template is cloned: a handle to the template's own child must end up on the
  // clone's child, so handles go through the map while plain values are assigned.
  static void Copy(F& dst, const F& src, const RemapTable& map) {
    if constexpr (IsHandle<F>::value) {
      // The map is asked just about a target that exists; an empty source clears the destination.
      dst.Reset(src.Get() ? map.Map(src.Get()) : nullptr);
    } else if constexpr (IsVector<F>::value) {
      // Copied item by item, since assigning the whole vector would leave handles inside it
      // pointing into the template.
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i)
        FieldCodec<typename IsVector<F>::Item>::Copy(dst[i], src[i], map);
    } else {
      dst = src;
    }
  }
};

}  // namespace engine

// Scene names for an enumeration's values; use at global scope:
//   LUMI_ENUM_NAMES(ScreenOrientation, {{"Portrait", ScreenOrientation::Portrait}, ...});
#define LUMI_ENUM_NAMES(E, ...)                                            \
  template <>                                                              \
  struct engine::EnumNames<E> {                                            \
    static const std::vector<std::pair<const char*, E>>* Get() {           \
      static const std::vector<std::pair<const char*, E>> v = __VA_ARGS__; \
      return &v;                                                           \
    }                                                                      \
  }
