/*
 * Plays keyframe animation described by JSON. Play finds a state, turns its tracks into sorted
 * keys bound to target objects and resets the clock; from then on OnUpdate feeds the frame time to
 * Advance, which moves the clock and has Apply write the values. Tracks are built only in Play, so
 * a later change to States has no effect on the running state until it is played again.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

LUMI_COMPONENT(Animator) {
  t.Field("States", &Animator::States);
  t.Field("Speed", &Animator::Speed);
  t.Field("DefaultState", &Animator::DefaultState);
  // Bound to PlayState, which drops the bool that Play returns.
  t.Handler("Play", &Animator::PlayState);
  t.Handler("SetSpeed", &Animator::SetSpeed);
}

namespace {

const nlohmann::json* FindState(const nlohmann::json& states, const std::string& name) {
  // Scene data may hold anything, so shapes are checked before use. Of two states with the same
  // name the first wins.
  if (!states.is_array()) return nullptr;
  for (const auto& s : states)
    if (s.is_object() && s.contains("Name") && s["Name"].is_string() &&
        s["Name"].get<std::string>() == name)
      return &s;
  return nullptr;
}

// Needs at least one key and ascending times, both of which Play ensures. With keys (0, 1), (1,
// 0), (2, 1) and t = 1.5 the second pair applies: 0 + (1 - 0) * 0.5 / 1 = 0.5.
float ValueAt(const std::vector<std::pair<float, float>>& keys, float t) {
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    auto [t1, v1] = keys[i];
    if (t > t1) continue;
    auto [t0, v0] = keys[i - 1];
    return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
  }
  return keys.back().second;
}

}  // namespace

bool Animator::HasState(const std::string& state) const {
  return FindState(States, state) != nullptr;
}

bool Animator::Play(const std::string& state) {
  const nlohmann::json* s = FindState(States, state);
  const std::string where = "Animator " + (Owner() ? Owner()->Path() : std::string()) + " state ";
  // Leaves before anything is changed, so an unknown name keeps the current state running.
  if (!s) {
    Log::Warning(where + state + " does not exist");
    return false;
  }
  _state = state;
  _time = 0;
  // A missing length becomes 0, with which Advance neither wraps nor stops the clock.
  _length = s->contains("Length") && (*s)["Length"].is_number() ? (*s)["Length"].get<double>() : 0;
  // Loops unless the data says false; a value that is not a boolean counts as absent.
  _loop = !s->contains("Loop") || !(*s)["Loop"].is_boolean() || (*s)["Loop"].get<bool>();
  _tracks.clear();
  if (s->contains("Tracks") && (*s)["Tracks"].is_array())
    for (const auto& j : (*s)["Tracks"]) {
      Track tr;
      bool ok = j.is_object() && j.contains("Target") && j["Target"].is_string() &&
                j.contains("Keys") && j["Keys"].is_array() && !j["Keys"].empty();
      GameObject* target = nullptr;
      if (ok) {
        std::string path = j["Target"].get<std::string>();
        // An empty path or "." means the animator's own object.
        target = path.empty() || path == "." ? Owner() : Owner()->Find(path);
        ok = target != nullptr;
      }
      std::string prop = ok && j.contains("Property") && j["Property"].is_string()
                             ? j["Property"].get<std::string>()
                             : "";
      if (prop == "Alpha")
        tr.Prop = Property::Alpha;
      else if (prop == "Rotation")
        tr.Prop = Property::Rotation;
      else
        ok = false;
      // One malformed key drops the whole track, not just that key.
      for (size_t i = 0; ok && i < j["Keys"].size(); ++i) {
        const auto& k = j["Keys"][i];
        ok = k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number();
        if (ok) tr.Keys.emplace_back(k[0].get<float>(), k[1].get<float>());
      }
      if (!ok) {
        Log::Warning(where + state + ": a track is skipped: " + j.dump());
        continue;
      }
      // Stable, so two keys at the same time keep their written order and make a jump: the first
      // value holds up to that time, the second from just after it.
      std::stable_sort(tr.Keys.begin(), tr.Keys.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      tr.Target.Reset(target);
      _tracks.push_back(std::move(tr));
    }
  // Shows the starting values at once instead of at the next update.
  Apply();
  return true;
}

void Animator::Advance(double seconds) {
  if (_state.empty()) return;
  _time += seconds * Speed;
  // Rounding down also wraps a clock that runs backwards with a negative Speed: at length 2, a
  // time of -0.5 becomes 1.5.
  if (_length > 0) {
    if (_loop)
      _time -= _length * std::floor(_time / _length);
    else
      _time = std::clamp(_time, 0.0, _length);
  }
  Apply();
}

void Animator::Apply() {
  float t = static_cast<float>(_time);
  for (auto& tr : _tracks) {
    GameObject* g = tr.Target.Get();
    // The target may have been destroyed since Play, so the handle is checked each time and the
    // other tracks go on.
    if (!g) continue;
    float v = ValueAt(tr.Keys, t);
    switch (tr.Prop) {
      case Property::Alpha:
        // A CanvasGroup takes precedence, and the graphic's tint is then left alone.
        if (auto* group = g->GetComponent<CanvasGroup>())
          group->Alpha = std::clamp(v, 0.0f, 1.0f);
        else if (auto* graphic = g->GetComponent<Graphic>())
          graphic->Tint.a = std::clamp(v, 0.0f, 1.0f);
        break;
      case Property::Rotation:
        g->Rect.LocalRotation = v;
        break;
    }
  }
}

void Animator::OnStart() {
  // A state played before the first frame is kept.
  if (_state.empty() && !DefaultState.empty()) Play(DefaultState);
}

void Animator::OnUpdate() {
  Advance(Time::DeltaTime());
}

}  // namespace engine
