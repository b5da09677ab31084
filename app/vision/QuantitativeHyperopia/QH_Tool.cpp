/*
 * Holds the drill's lookup tables, works out picture sizes and keeps the history. Captions are the
 * keys throughout, and an unknown level gives 0 for acuity and count, which callers test for.
 * Saving reads the stored list, merges the new records in front and writes everything back.
 */
#include "app/vision/QuantitativeHyperopia/QH_Tool.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/framework/tools/LocalPrefs.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

// Captions are compared exactly, full-width brackets included, so they must equal the dropdown
// texts.
const std::vector<QH_Tool::Level>& QH_Tool::Levels() {
  static const std::vector<Level> levels = {
      {"0.1（4.0）", 0.1f, 2}, {"0.12（4.1）", 0.12f, 2}, {"0.15（4.2）", 0.15f, 2},
      {"0.2（4.3）", 0.2f, 3}, {"0.25（4.4）", 0.25f, 3}, {"0.3（4.5）", 0.3f, 3},
      {"0.4（4.6）", 0.4f, 4}, {"0.5（4.7）", 0.5f, 4},   {"0.6（4.8）", 0.6f, 5},
      {"0.8（4.9）", 0.8f, 5}, {"1.0（5.0）", 1.0f, 6},   {"1.2（5.1）", 1.2f, 6},
      {"1.5（5.2）", 1.5f, 7},
  };
  return levels;
}

namespace {
const QH_Tool::Level* Find(const std::string& caption) {
  for (const auto& l : QH_Tool::Levels())
    if (caption == l.Caption) return &l;
  return nullptr;
}
}  // namespace

float QH_Tool::GetVisionValue(const std::string& caption) {
  const Level* l = Find(caption);
  return l ? l->Acuity : 0;
}

int QH_Tool::GeTLoadNumber(const std::string& caption) {
  const Level* l = Find(caption);
  return l ? l->Pictures : 0;
}

int QH_Tool::GetDistanceDate(const std::string& caption) {
  if (caption == "二米（中）") return 200;
  if (caption == "三米（大）") return 300;
  return 100;
}

// The index order is shared with GetSkinTime and the panel's SkinBundles, and LoadSkin compares
// the two table names literally.
std::string QH_Tool::GetSkinName(int index) {
  static const char* const names[SKIN_COUNT] = {"standard",     "graph",  "fruits",
                                                "alphanumeric", "ctable", "concavetable"};
  if (index < 0 || index >= SKIN_COUNT) return "请检查数据";
  return names[index];
}

float QH_Tool::GetSkinTime(int index) {
  static const float seconds[SKIN_COUNT] = {3, 5, 5, 5, 3, 3};
  if (index < 0 || index >= SKIN_COUNT) return 0;
  return seconds[index];
}

std::string QH_Tool::GetDateTime() {
  engine::DateTime t = engine::LocalTime::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d %02d:%02d ", t.Month, t.Day, t.Hour, t.Minute);
  return buf;
}

float QH_Tool::GetEyeSizeCentimetres(const QH_Data& d) {
  float v = GetVisionValue(d.PlanDropdown);
  if (v <= 0) return 0;
  float distance = static_cast<float>(GetDistanceDate(d.DistanceDropdown));
  // Arc minutes to degrees to radians: acuity 0.5 gives 2 arc minutes, about 0.00058 radians, so
  // at 100 cm the side is about 0.29 cm.
  float angle = (1 / v) / 60 * std::numbers::pi_v<float> / 180;
  return distance * std::tan(angle) * 5;
}

// Level 0.1 at 300 cm comes to about 4.3633 cm and so to about 750 units.
float QH_Tool::GetEyeSizeTexture(const QH_Data& d) {
  return GetEyeSizeCentimetres(d) / NOMINAL_CM * NOMINAL_UNITS;
}

bool QH_Tool::ReadHistory(const std::string& text, std::vector<QH_Data>& out) {
  // Cleared first, so a failed read never leaves earlier records in out.
  out.clear();
  auto r = HttpRecord::Read<QH_Response>(text);
  if (!r) return false;
  out = std::move(r.Value().Datas);
  return true;
}

std::vector<QH_Data> QH_Tool::GetPrefsData() {
  std::string text = LocalPrefs::GetString(HISTORY_KEY, "");
  std::vector<QH_Data> list;
  if (text.empty()) return list;
  if (!ReadHistory(text, list))
    engine::Log::Warning("QH_Tool: the stored history does not read; it counts as empty");
  return list;
}

std::vector<QH_Data> QH_Tool::MergeHistory(const std::vector<QH_Data>& stored,
                                           const std::vector<QH_Data>& fresh) {
  std::vector<QH_Data> out;
  size_t n = std::min(fresh.size(), static_cast<size_t>(HISTORY_CAP));
  out.assign(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(n));
  // n is at most the cap, so the subtraction cannot wrap. With 5 fresh and 198 stored records, 195
  // stored ones are kept and the last 3 dropped.
  size_t keep = std::min(stored.size(), HISTORY_CAP - n);
  out.insert(out.end(), stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(keep));
  return out;
}

// A stored text that does not read counts as empty, so the result then holds the new records
// alone.
void QH_Tool::SetPrefsData(const std::vector<QH_Data>& records) {
  QH_Response history{MergeHistory(GetPrefsData(), records)};
  LocalPrefs::SetString(HISTORY_KEY, HttpRecord::Write(history));
  if (!history.Datas.empty()) engine::Log::Info(history.Datas.front().DateTime);
}
