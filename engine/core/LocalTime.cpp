#include "engine/core/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct Fixed {
  bool On = false;
  int64_t StartMs = 0;   // the fixed moment
  double StartTime = 0;  // the engine's unscaled time when it was fixed
};

Fixed& State() {
  static Fixed f;
  return f;
}

int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Calendar fields of `text` if it reads "YYYY-MM-DD HH:MM" exactly; the date is not checked yet.
bool ReadFields(const std::string& text, std::tm& tm) {
  if (text.size() != 16) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    char sep = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 ? ':' : 0;
    if (sep ? text[i] != sep : !digit) return false;
  }
  auto num = [&](size_t at, size_t n) { return std::stoi(text.substr(at, n)); };
  tm = {};
  tm.tm_year = num(0, 4) - 1900;
  tm.tm_mon = num(5, 2) - 1;
  tm.tm_mday = num(8, 2);
  tm.tm_hour = num(11, 2);
  tm.tm_min = num(14, 2);
  tm.tm_isdst = -1;
  return true;
}

DateTime FromTm(const std::tm& tm, int ms) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     ms,         tm.tm_wday};
}

// The Unix time of a local "YYYY-MM-DD HH:MM", or nothing when no such local moment exists
// (February 30th, an hour skipped by a clock change).
std::optional<std::time_t> ToUnix(const std::string& text) {
  std::tm tm;
  if (!ReadFields(text, tm)) return std::nullopt;
  if (tm.tm_year < 70) return std::nullopt;
  std::tm asked = tm;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // mktime moves fields that are out of range; a date that moved did not exist.
  if (tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon || tm.tm_mday != asked.tm_mday ||
      tm.tm_hour != asked.tm_hour || tm.tm_min != asked.tm_min)
    return std::nullopt;
  return t;
}

}  // namespace

int64_t LocalTime::UnixMilliseconds() {
  Fixed& f = State();
  if (!f.On) return SystemMilliseconds();
  double now = Time::UnscaledTimeSinceStart();
  // A new engine starts its time at 0 again: the fixed moment then counts from there.
  if (now < f.StartTime) f.StartTime = now;
  return f.StartMs + static_cast<int64_t>((now - f.StartTime) * 1000.0);
}

DateTime LocalTime::FromUnixMilliseconds(int64_t ms) {
  int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm, static_cast<int>(ms - seconds * 1000));
}

DateTime LocalTime::Now() {
  return FromUnixMilliseconds(UnixMilliseconds());
}

std::optional<DateTime> LocalTime::Parse(const std::string& text) {
  auto t = ToUnix(text);
  if (!t) return std::nullopt;
  return FromUnixMilliseconds(static_cast<int64_t>(*t) * 1000);
}

bool LocalTime::Fix(const std::string& text) {
  auto t = ToUnix(text);
  if (!t) return false;
  Fixed& f = State();
  f.On = true;
  f.StartMs = static_cast<int64_t>(*t) * 1000;
  f.StartTime = Time::UnscaledTimeSinceStart();
  return true;
}

void LocalTime::Follow() {
  State().On = false;
}

bool LocalTime::IsFixed() {
  return State().On;
}

}  // namespace engine
