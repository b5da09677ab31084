/*
 * Adds an atomic job counter to the numbers that registered callbacks report, asking them anew on
 * each Count.
 */
#include "engine/core/PendingWork.h"

#include <atomic>
#include <map>

namespace engine {
namespace {
std::atomic<long> g_jobs{0};

std::map<int, PendingWork::Source>& Sources() {
  static std::map<int, PendingWork::Source> sources;
  return sources;
}
int g_nextSource = 1;
}  // namespace

void PendingWork::Begin() {
  // Relaxed order is enough for the number itself; it does not publish a job's data to other
  // threads.
  g_jobs.fetch_add(1, std::memory_order_relaxed);
}

void PendingWork::End() {
  g_jobs.fetch_sub(1, std::memory_order_relaxed);
}

int PendingWork::AddSource(Source source) {
  int id = g_nextSource++;
  Sources()[id] = std::move(source);
  return id;
}

void PendingWork::RemoveSource(int id) {
  Sources().erase(id);
}

size_t PendingWork::Count() {
  long jobs = g_jobs.load(std::memory_order_relaxed);
  // A negative value would turn into a huge size_t.
  size_t n = jobs > 0 ? static_cast<size_t>(jobs) : 0;
  for (auto& [id, source] : Sources()) n += source();
  return n;
}

}  // namespace engine
