// Driver: runs the app's engine headless for tests and scripts: a virtual clock advanced in
// steps of 1/60 s that stands still while background work is pending (PendingWork), scenes
// loaded from files, taps and typing injected through the real input and event path, and reads
// of texts, active flags and fields by object path.
#pragma once
#include <vector>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"

namespace engine {

class VirtualClock;

class Driver {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // The longest real time one frame waits for background work before the clock goes on anyway
  // (work that hangs then shows as the script's own time-out).
  static constexpr double MaxHoldSeconds = 20.0;

  explicit Driver(EngineOptions options = {});
  ~Driver();

  Engine& GetEngine() { return *_engine; }
  VirtualClock& Clock() { return *_clock; }

  // Loads a scene file now (replacing loaded scenes); fails on any error in the file.
  // `packageRoots`: the folders of the package a package scene finds its media and data in.
  Result<void> LoadScene(const std::string& path,
                         const std::vector<std::string>& packageRoots = {});
  void RunFrames(int frames);
  // One frame that moves the clock by `seconds` (after pending work, as every frame); fails
  // without running it when the step is longer than the engine's frame cap (kMaxFrameStep),
  // which would silently count as the cap.
  Result<void> Step(double seconds);
  // Runs frames until `seconds` of virtual time have passed.
  void Advance(double seconds);
  // Runs frames until the condition holds or `maxSeconds` of virtual time passed; real-time work
  // (sockets) gets a short sleep per frame when `realSleepMs` > 0.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds, int realSleepMs = 0);

  // A live object by path ("Canvas/Panel/Button"), or nullptr.
  GameObject* Find(const std::string& path) const;
  // "no object at X; ..." with the nearest existing path and its children.
  std::string Describe(const std::string& missingPath) const;

  // Presses and releases at the object's centre; fails when it is missing, inactive or covered.
  Result<void> Tap(const std::string& path);
  // Presses at the centre, moves by (dx, dy) screen pixels over several frames, releases.
  Result<void> Drag(const std::string& path, float dx, float dy);
  // Taps the object (focus) and types the text into it.
  Result<void> Type(const std::string& path, const std::string& text);
  void PressBack();

  // The text of the object's first component that has a "Text" field.
  Result<std::string> ReadText(const std::string& path) const;
  Result<bool> IsActive(const std::string& path) const;
  // A registered field of a component ("Text", "FontSize"...), as JSON.
  Result<nlohmann::json> ReadField(const std::string& path, const std::string& component,
                                   const std::string& field) const;
  // The tree of every loaded scene: names, active flags, component types and texts.
  std::string Dump() const;

  // Writes a PNG of the current frame through the installed screenshot hook.
  Result<void> Shot(const std::string& pngPath);
  using ShotHook = std::function<Result<void>(const std::string&)>;
  static void SetShotHook(ShotHook hook);

 private:
  void HoldWhilePending();
  VirtualClock* _clock;
  std::unique_ptr<Engine> _engine;
};

}  // namespace engine
