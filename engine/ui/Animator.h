// Animator: plays named states that scene data defines for this object's subtree, at a settable
// rate. States is a list of
//   {"Name": "Blink", "Length": 2, "Loop": true,
//    "Tracks": [{"Target": "Child/Path", "Property": "Alpha", "Keys": [[0, 1], [1, 0], [2, 1]]}]}
// Property is "Alpha" (the target's CanvasGroup, else its Graphic's tint) or "Rotation" (degrees,
// counter-clockwise). Between keys values are linear; before the first key the first value holds,
// after the last the last. Speed multiplies the state's clock (scaled time); a looping state wraps
// at Length, another stops there. Bad tracks are skipped with a warning naming the state.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

class Animator : public Component {
 public:
  nlohmann::json States = nlohmann::json::array();
  float Speed = 1;
  std::string DefaultState;  // played at the first frame when no state was played before

  // Starts `state` from its beginning and applies its first values; false when no state has it.
  bool Play(const std::string& state);
  void PlayState(std::string state) { Play(state); }
  void SetSpeed(float speed) { Speed = speed; }
  bool HasState(const std::string& state) const;
  const std::string& CurrentState() const { return _state; }
  double StateTime() const { return _time; }
  // Moves the state's clock by `seconds` (times Speed) and applies the values.
  void Advance(double seconds);

  void OnStart() override;
  void OnUpdate() override;

 private:
  enum class Property { Alpha, Rotation };
  struct Track {
    Handle<GameObject> Target;
    Property Prop = Property::Alpha;
    std::vector<std::pair<float, float>> Keys;  // time, value; times ascending
  };
  void Apply();

  std::string _state;
  double _length = 0;
  bool _loop = true;
  double _time = 0;
  std::vector<Track> _tracks;
};

}  // namespace engine
