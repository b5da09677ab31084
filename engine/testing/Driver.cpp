/*
 * Runs an engine without a display and lets tests act on it by object path. Each frame goes
 * through Step, which first waits in real time for background work, then moves the virtual clock
 * and runs the engine once. The input methods lay out the UI, push events at positions taken from
 * it and run frames so that the engine handles them. Failures come back as Result messages that
 * name the path, with Describe adding what does exist near a missing object.
 */
#include "engine/testing/Driver.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/assets/AssetWorkers.h"
#include "engine/core/FrameStep.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/SceneReader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {
// One hook serves all drivers. As a local static it is made on first use, so it can be installed
// at any point, even during static initialisation.
Driver::ShotHook& Hook() {
  static Driver::ShotHook h;
  return h;
}

// Writes one object per line, indented two spaces per level, then its children. "[inactive]" means
// the object's own flag is off; "[hidden]" means its own flag is on but an ancestor is off. A
// component with a string "Text" field shows as <Label "OK">.
void DumpObject(const GameObject* g, int depth, std::ostringstream& out) {
  out << std::string(depth * 2, ' ') << g->Name() << (g->ActiveSelf() ? "" : " [inactive]");
  if (g->ActiveSelf() && !g->ActiveInHierarchy()) out << " [hidden]";
  for (auto& c : g->AllComponents()) {
    if (!c->IsAlive()) continue;
    out << " <" << (c->TypeName().empty() ? "?" : c->TypeName());
    if (const TypeInfo* t = c->Type())
      if (const FieldInfo* f = t->FindField("Text")) {
        auto v = f->Write(*c);
        if (v.is_string()) out << " \"" << v.get<std::string>() << "\"";
      }
    out << ">";
  }
  out << "\n";
  for (GameObject* ch : g->Children()) DumpObject(ch, depth + 1, out);
}
}  // namespace

void Driver::SetShotHook(ShotHook hook) {
  Hook() = std::move(hook);
}

Driver::Driver(EngineOptions options) {
  auto clock = std::make_unique<VirtualClock>();
  // The engine takes ownership of the clock below, so this raw pointer is valid only as long as
  // _engine lives.
  _clock = clock.get();
  options.Headless = true;
  _engine = std::make_unique<Engine>(std::move(clock), std::move(options));
}

Driver::~Driver() = default;

Result<void> Driver::LoadScene(const std::string& path,
                               const std::vector<std::string>& packageRoots) {
  auto report = SceneReader::ReadFile(path, packageRoots);
  std::string errors;
  for (auto& e : report.Errors) errors += (errors.empty() ? "" : "\n") + e;
  // Without a built scene nothing is replaced. If a scene was built despite errors, it is loaded
  // and the errors are still returned as a failure further down, so a failed result does not mean
  // that the old scene is still there.
  if (!report.Built) return Result<void>::Fail(errors);
  _engine->LoadSceneNow(std::move(report.Built));
  UILayout::LayoutAll();
  if (!errors.empty()) return Result<void>::Fail(errors);
  return {};
}

void Driver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(kStep);
}

Result<void> Driver::Step(double seconds) {
  if (seconds > kMaxFrameStep || seconds < 0)
    return Result<void>::Fail("a step of " + std::to_string(seconds) +
                              " s is outside one frame (0 to " + std::to_string(kMaxFrameStep) +
                              " s); run several frames");
  // Pending work is settled before the clock moves, so its results are delivered at the old time
  // and the coming frame already sees them.
  HoldWhilePending();
  _clock->Advance(seconds);
  _engine->Frame();
  return {};
}

void Driver::HoldWhilePending() {
  // Transfers, file jobs, asset workers and decoders run on real time. While any is under way
  // the virtual clock stands still and only their completions are delivered, so that a scripted
  // wait covers the work however busy the machine is, and what a frame sees does not depend on
  // how fast the machine was.
  auto start = std::chrono::steady_clock::now();
  auto* http = _engine->Get<HttpClient>();
  auto* workers = _engine->Get<AssetWorkers>();
  while (PendingWork::Count() > 0) {
    // Measured on the steady clock, since the virtual one stands still here and could never end
    // the wait.
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(MaxHoldSeconds)) {
      Log::Warning("Driver: background work still pending after " +
                   std::to_string(static_cast<int>(MaxHoldSeconds)) +
                   " s of real time; the virtual clock goes on");
      return;
    }
    // Both waits are short, so that the pending count and the time limit are checked again soon.
    // With an active transfer, the client's own wait can end as soon as something happens.
    if (http && http->ActiveCount() > 0)
      http->WaitForActivity(0.002);
    else
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    // No engine frame runs inside this loop, so the completions must be delivered by hand;
    // otherwise the pending count might never fall.
    if (http) http->Pump();
    if (workers) workers->OnFrame(Stage::Network);
  }
}

void Driver::Advance(double seconds) {
  // Whole frames; a remainder of less than a frame still runs one frame.
  int frames = static_cast<int>(seconds / kStep + 0.999);
  RunFrames(frames < 1 ? 1 : frames);
}

bool Driver::RunUntil(const std::function<bool()>& condition, double maxSeconds, int realSleepMs) {
  int frames = static_cast<int>(maxSeconds / kStep);
  // The condition is tested before each frame and once more after the last. The inclusive bound
  // makes up for the truncation: 0.51 s is 30.6 frames, cut to 30, and up to 31 are run. Even a
  // limit of 0 allows one frame.
  for (int i = 0; i <= frames; ++i) {
    if (condition()) return true;
    RunFrames(1);
    if (realSleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realSleepMs));
  }
  return condition();
}

GameObject* Driver::Find(const std::string& path) const {
  return _engine->Find(path);
}

std::string Driver::Describe(const std::string& path) const {
  std::string prefix = path;
  GameObject* found = nullptr;
  // Drops the last path segment until something is found: for "Canvas/Panel/Button" it tries
  // "Canvas/Panel", then "Canvas". When no slash is left, the roots of the loaded scenes are
  // listed instead.
  while (!prefix.empty()) {
    auto slash = prefix.rfind('/');
    if (slash == std::string::npos) {
      prefix.clear();
      break;
    }
    prefix = prefix.substr(0, slash);
    if ((found = Find(prefix))) break;
  }
  std::string names;
  if (found) {
    for (GameObject* c : found->Children()) names += (names.empty() ? "" : ", ") + c->Name();
    return "no object at \"" + path + "\"; nearest existing: \"" + prefix + "\" with children [" +
           names + "]";
  }
  for (Scene* s : _engine->LoadedScenes())
    for (GameObject* r : s->Roots()) names += (names.empty() ? "" : ", ") + r->Name();
  return "no object at \"" + path + "\"; the roots are [" + names + "]";
}

Result<void> Driver::Tap(const std::string& path) {
  GameObject* g = Find(path);
  if (!g) return Result<void>::Fail(Describe(path));
  if (!g->ActiveInHierarchy()) return Result<void>::Fail("\"" + path + "\" is not active");
  // The layout is refreshed before the centre is read, because changes since the last frame may
  // have moved the object.
  UILayout::LayoutAll();
  Vec2 p = g->Rect.ScreenCenter();
  // Without an event system the cover check is skipped and the press is sent anyway.
  if (auto* es = EventSystem::Current()) {
    auto hits = es->RaycastAll(p);
    GameObject* top = hits.empty() ? nullptr : hits.front();
    if (!top)
      return Result<void>::Fail("tap \"" + path + "\": nothing takes pointer input at its centre");
    // A hit on a descendant, such as a label on a button, or on an ancestor is accepted. Only an
    // unrelated object on top counts as covering.
    if (top != g && !top->IsChildOf(g) && !g->IsChildOf(top))
      return Result<void>::Fail("tap \"" + path + "\": its centre is covered by \"" + top->Path() +
                                "\"");
  }
  Input::PushPointer({-1, PointerPhase::Began, p});
  // Press and release get a frame each, so that the engine sees them as separate steps.
  RunFrames(1);
  Input::PushPointer({-1, PointerPhase::Ended, p});
  RunFrames(1);
  return {};
}

// Takes 12 frames: one for the press, ten for moves and one for the release. Unlike Tap, it does
// not check whether the object is covered.
Result<void> Driver::Drag(const std::string& path, float dx, float dy) {
  GameObject* g = Find(path);
  if (!g) return Result<void>::Fail(Describe(path));
  if (!g->ActiveInHierarchy()) return Result<void>::Fail("\"" + path + "\" is not active");
  UILayout::LayoutAll();
  Vec2 start = g->Rect.ScreenCenter();
  Input::PushPointer({-1, PointerPhase::Began, start});
  RunFrames(1);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    // Each position is computed from the start, so no rounding error builds up. With dx = 50 the
    // pointer moves 5 pixels per frame, and the tenth move is already at the release point.
    Input::PushPointer({-1, PointerPhase::Moved, start + Vec2{dx, dy} * (float(i) / steps)});
    RunFrames(1);
  }
  Input::PushPointer({-1, PointerPhase::Ended, start + Vec2{dx, dy}});
  RunFrames(1);
  return {};
}

Result<void> Driver::Type(const std::string& path, const std::string& text) {
  // The tap gives the focus that the text needs; if it fails, no text is pushed.
  auto tapped = Tap(path);
  if (!tapped) return tapped;
  Input::PushText(text);
  RunFrames(1);
  return {};
}

void Driver::PressBack() {
  Input::PushKey(Key::Back);
  RunFrames(1);
}

Result<std::string> Driver::ReadText(const std::string& path) const {
  GameObject* g = Find(path);
  if (!g) return Result<std::string>::Fail(Describe(path));
  for (auto& c : g->AllComponents()) {
    if (!c->IsAlive() || !c->Type()) continue;
    if (const FieldInfo* f = c->Type()->FindField("Text")) {
      auto v = f->Write(*c);
      // A "Text" field that is not a string is passed over and the search goes on with the next
      // component.
      if (v.is_string()) return v.get<std::string>();
    }
  }
  return Result<std::string>::Fail("\"" + path + "\" has no text");
}

Result<bool> Driver::IsActive(const std::string& path) const {
  GameObject* g = Find(path);
  if (!g) return Result<bool>::Fail(Describe(path));
  // Takes the ancestors into account: an object whose own flag is on reads as inactive under an
  // inactive parent.
  return g->ActiveInHierarchy();
}

Result<nlohmann::json> Driver::ReadField(const std::string& path, const std::string& component,
                                         const std::string& field) const {
  GameObject* g = Find(path);
  if (!g) return Result<nlohmann::json>::Fail(Describe(path));
  Component* c = g->GetComponentByName(component);
  if (!c) return Result<nlohmann::json>::Fail("\"" + path + "\" has no " + component);
  const FieldInfo* f = c->Type()->FindField(field);
  if (!f) return Result<nlohmann::json>::Fail(component + " has no field " + field);
  // Write goes from the component to JSON, so this reads the field and leaves the component as it
  // is.
  return f->Write(*c);
}

std::string Driver::Dump() const {
  std::ostringstream out;
  for (Scene* s : _engine->LoadedScenes()) {
    out << "scene " << s->Name() << "\n";
    for (GameObject* r : s->Roots()) DumpObject(r, 1, out);
  }
  return out.str();
}

Result<void> Driver::Shot(const std::string& pngPath) {
  if (!Hook()) return Result<void>::Fail("shot: no renderer is installed");
  // No frame need have run since the last change, so the layout is brought up to date before the
  // hook draws.
  UILayout::LayoutAll();
  return Hook()(pngPath);
}

}  // namespace engine
