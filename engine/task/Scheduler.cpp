/*
 * Keeps the started sequences and timed calls and advances them once per frame. Start runs a
 * sequence up to its first wait; the wait stores a wake-up condition in the current Routine, and
 * Step later tests it with Due and hands control back through Resume. Code inside a sequence can
 * call back into the scheduler, so a running frame is marked and destroyed only once it has given
 * control back, and cancelled timed calls are removed at the end of FireInvokes. The waits and the
 * component methods reach the scheduler through the static _running pointer.
 */
#include "engine/task/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Slack in seconds for time comparisons, so that rounding in the summed frame times does not cost
// a frame: with a deadline of 1.0, a clock at 0.9999995 already counts as due.
constexpr double kEpsilon = 1e-6;

// The variable exists so that its initialiser runs at program start and registers the factory
// before an engine needs it.
const bool registered = [] {
  Engine::RegisterSystem(typeid(Scheduler), [](Engine&) { return std::make_unique<Scheduler>(); });
  return true;
}();
}  // namespace

bool CoroutineHandle::IsRunning() const {
  return _r && !_r->Finished && !_r->StopRequested;
}

bool WaitFor::await_ready() const noexcept {
  return !Other.IsRunning();
}
void WaitFor::await_suspend(std::coroutine_handle<>) const {
  Routine* r = Scheduler::Current() ? Scheduler::Current()->CurrentRoutine() : nullptr;
  // The lambda holds a copy of the handle, not the reference. The shared Routine thus outlives its
  // removal from _routines, and its Finished flag can still be read.
  if (r) r->WakeUp = Routine::Until{[h = Other] { return !h.IsRunning(); }};
}

Scheduler::Scheduler() {
  if (_running) Log::Error("Scheduler: a second scheduler was made while one runs");
  _running = this;
}

Scheduler::~Scheduler() {
  // Clear comes first, while Current() still gives this scheduler, because destroying sequence
  // frames runs the destructors of their locals. The test below leaves _running alone if a later
  // scheduler has taken it over.
  Clear();
  if (_running == this) _running = nullptr;
}

void Scheduler::OnFrame(Stage stage) {
  if (stage == Stage::Sequences) Step();
}

void Scheduler::OnComponentHalted(const Component& component, bool destroyed) {
  StopAll(&component);
  // Timed calls survive a halt without destruction, while sequences end in both cases.
  if (destroyed) CancelInvoke(&component, nullptr);
}

CoroutineHandle Scheduler::Start(Component* owner, Task task) {
  // An empty or already finished task is not an error: it gives an empty handle without a warning.
  if (!task.Valid() || task.Done()) return {};
  if (!owner || !owner->IsAlive() || !owner->Owner() || !owner->Owner()->ActiveInHierarchy()) {
    Log::Warning("StartCoroutine: the sequence cannot start because its object is inactive" +
                 (owner && owner->Owner() ? std::string(": ") + owner->Owner()->Path() : ""));
    return {};
  }
  auto r = std::make_shared<Routine>();
  r->Owner.Reset(owner);
  r->Root = std::move(task);
  r->Leaf = r->Root.Raw();
  _routines.push_back(r);
  // The first part runs here, before Start returns, so the handle may already be finished. The
  // routine is in the list by then, so a StopAll from inside that first part finds it.
  Resume(r);
  return CoroutineHandle(r);
}

void Scheduler::SetCurrentLeaf(std::coroutine_handle<> leaf) {
  if (_current) _current->Leaf = leaf;
}

void Scheduler::Resume(const std::shared_ptr<Routine>& r) {
  // Resumes nest when a sequence starts another. Restoring the previous routine makes the outer
  // sequence's next wait land on its own Routine and not on the inner one.
  Routine* previous = _current;
  _current = r.get();
  r->Running = true;
  // Reset before resuming, because the sequence sets its next wait while it runs. One that
  // suspends without setting any is due again at the next step.
  r->WakeUp = std::monostate{};
  // The leaf is resumed, not the root: a root that awaits a child Task must stay suspended until
  // that child ends.
  r->Leaf.resume();
  r->Running = false;
  _current = previous;
  if (r->Root.Done()) {
    r->Finished = true;
    // An exception in an awaited Task is rethrown in its parent by await_resume, so only what the
    // root itself let through arrives here. It is logged and ends this sequence alone.
    auto& ex = r->Root.Raw().promise().exception;
    if (ex) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        Log::Exception(std::string("exception in a sequence: ") + e.what());
      } catch (...) {
        Log::Exception("exception in a sequence");
      }
    }
  }
  if (r->StopRequested) r->Finished = true;
  // Destroying the root frame also destroys the awaited Tasks held in it, and so the whole chain
  // of suspended steps.
  if (r->Finished) r->Root = Task{};
}

void Scheduler::Stop(const CoroutineHandle& handle) {
  Routine* r = handle.Raw();
  if (!r || r->Finished) return;
  r->StopRequested = true;
  if (!r->Running) {
    r->Finished = true;
    r->Root = Task{};
  }
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& r : _routines) {
    if (r->Finished || r->Owner.RawUnchecked() != owner) continue;
    r->StopRequested = true;
    if (!r->Running) {
      r->Finished = true;
      r->Root = Task{};
    }
  }
}

// Tells whether a routine's wait is over. An empty condition, flag or target counts as over, and
// so does a condition that throws, since the sequence would otherwise wait forever.
bool Scheduler::Due(Routine& r) const {
  return std::visit(
      [&](auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, std::monostate>) return true;
        if constexpr (std::is_same_v<W, Routine::Seconds>)
          return Time::TimeSinceStart() + kEpsilon >= w.Until;
        if constexpr (std::is_same_v<W, Routine::Realtime>)
          return Time::UnscaledTimeSinceStart() + kEpsilon >= w.Until;
        if constexpr (std::is_same_v<W, Routine::Frames>) return Time::FrameCount() >= w.Until;
        if constexpr (std::is_same_v<W, Routine::Until>) {
          try {
            return !w.Condition || w.Condition();
          } catch (...) {
            Log::Exception("exception in a WaitUntil condition");
            return true;
          }
        }
        if constexpr (std::is_same_v<W, Routine::Sig>) return !w.Flag || w.Flag->Done;
        if constexpr (std::is_same_v<W, Routine::Other>) return !w.Target || w.Target->Finished;
        return true;
      },
      r.WakeUp);
}

void Scheduler::Step() {
  size_t count = _routines.size();  // sequences started during this step wait for the next
  // The second bound matters when a resumed sequence causes Clear, which empties the list. The
  // shared_ptr copy below keeps the routine alive through that and through reallocation when a
  // sequence is started.
  for (size_t i = 0; i < count && i < _routines.size(); ++i) {
    std::shared_ptr<Routine> r = _routines[i];
    if (r->Finished) continue;
    Component* owner = r->Owner.Get();
    if (!owner || !owner->Owner() || !owner->Owner()->ActiveInHierarchy()) {
      r->Finished = true;
      r->Root = Task{};
      continue;
    }
    if (Due(*r)) Resume(r);
  }
  _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                 [](auto& r) { return r->Finished && !r->Running; }),
                  _routines.end());
  FireInvokes();
}

size_t Scheduler::RunningCount() const {
  return std::count_if(_routines.begin(), _routines.end(),
                       [](auto& r) { return !r->Finished && !r->StopRequested; });
}

void Scheduler::Invoke(Component* owner, const std::string& key, double delay, double interval,
                       std::function<void()> call) {
  Timed t;
  t.Owner.Reset(owner);
  // The plain address is only compared, so matching an owner does not depend on the handle still
  // resolving.
  t.OwnerRaw = owner;
  t.Key = key;
  // A negative delay counts as 0. Even then the call waits for the next FireInvokes and never runs
  // inside Invoke.
  t.Due = Time::TimeSinceStart() + (delay < 0 ? 0 : delay);
  t.Interval = interval;
  t.Call = std::move(call);
  _timed.push_back(std::move(t));
}

bool Scheduler::IsInvoking(const Component* owner, const std::string* key) const {
  for (auto& t : _timed)
    if (!t.Cancelled && t.OwnerRaw == owner && t.Owner && (!key || t.Key == *key)) return true;
  return false;
}

void Scheduler::CancelInvoke(const Component* owner, const std::string* key) {
  // Entries are only marked, since FireInvokes may be holding iterators to them. Several entries
  // can share an owner and key, and all of them are cancelled.
  for (auto& t : _timed)
    if (t.OwnerRaw == owner && (!key || t.Key == *key)) t.Cancelled = true;
}

void Scheduler::FireInvokes() {
  double now = Time::TimeSinceStart() + kEpsilon;
  // Due entries are collected first, so calls added while firing wait for a later step. List
  // iterators stay valid through those additions. Entries fire in the order they were added, not
  // by due time.
  std::vector<std::list<Timed>::iterator> due;
  for (auto it = _timed.begin(); it != _timed.end(); ++it)
    if (!it->Cancelled && it->Due <= now) due.push_back(it);
  for (auto it : due) {
    if (it->Cancelled) continue;
    Component* owner = it->Owner.Get();
    if (!owner) {
      it->Cancelled = true;
      continue;
    }
    // Updated before the call, so a cancel made inside it sticks. The next time counts from the
    // old due time, which avoids drift: due at 1.0 with interval 0.5 and fired at 1.01, it is next
    // due at 1.5. After a long frame, missed repeats catch up one per step.
    if (it->Interval > 0)
      it->Due += it->Interval;
    else
      it->Cancelled = true;
    auto call = it->Call;  // the call may cancel or add timed calls
    Engine::Guard("timed call", owner, call);
  }
  _timed.remove_if([](const Timed& t) { return t.Cancelled || !t.Owner; });
}

void Scheduler::Clear() {
  for (auto& r : _routines) {
    r->Finished = true;
    // A running frame is left alone; Resume destroys it when control comes back, because Finished
    // is set.
    if (!r->Running) r->Root = Task{};
  }
  _routines.clear();
  _timed.clear();
}

}  // namespace engine
