/*
 * Reads and checks the level table. Load finds the text, in the scene's own folder first and among
 * the built-in assets second, and FromJson turns either into a table. One bad level refuses the
 * whole table, so a caller gets all levels or a failure.
 */
#include "app/vision/VisualTest/VisualTestData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/DataAssets.h"

using engine::Result;

float VisualTestData::GetMultiple(int index, int rowIndex) const {
  if (index < 0 || index >= Count()) return 0;
  const std::vector<float>& m = VisualTestDataList[static_cast<size_t>(index)].Multiple;
  // FromJson lets no empty list through, but a table can also be set directly; clamp needs an
  // upper bound that is not below 0.
  if (m.empty()) return 0;
  // With two entries, row 5 clamps to 1 and gets the last entry; a negative row gets the first.
  return m[static_cast<size_t>(std::clamp(rowIndex, 0, static_cast<int>(m.size()) - 1))];
}

Result<VisualTestData> VisualTestData::FromJson(const nlohmann::ordered_json& j) {
  VisualTestData data;
  auto list = j.is_object() ? j.find("VisualTestDataList") : j.end();
  if (list == j.end() || !list->is_array())
    return Result<VisualTestData>::Fail("no VisualTestDataList");
  for (const auto& level : *list) {
    VisualTestDat d;
    auto value = level.is_object() ? level.find("Value") : level.end();
    auto multiple = level.is_object() ? level.find("Multiple") : level.end();
    if (value == level.end() || !value->is_number())
      return Result<VisualTestData>::Fail("a level without a Value");
    d.Value = value->get<float>();
    if (multiple == level.end() || !multiple->is_array() || multiple->empty())
      return Result<VisualTestData>::Fail("a level without a Multiple");
    for (const auto& m : *multiple) {
      // The test is on the float, so a number too small for one counts as 0 and is refused.
      if (!m.is_number() || m.get<float>() <= 0)
        return Result<VisualTestData>::Fail("a Multiple that is not a positive number");
      d.Multiple.push_back(m.get<float>());
    }
    data.VisualTestDataList.push_back(std::move(d));
  }
  if (data.VisualTestDataList.empty()) return Result<VisualTestData>::Fail("no levels");
  return data;
}

Result<VisualTestData> VisualTestData::Load(const std::string& name,
                                            const std::string& sceneSource) {
  if (name.empty() || name.find("..") != std::string::npos)
    return Result<VisualTestData>::Fail("no level table named");
  if (!sceneSource.empty()) {
    std::filesystem::path local =
        std::filesystem::path(sceneSource).parent_path() / (name + engine::DataAssets::Extension);
    std::ifstream in(local);
    // Only a file that does not open leads on to the built-in asset. One that opens but does not
    // read as a table fails the load.
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      auto j = nlohmann::ordered_json::parse(ss.str(), nullptr, false);
      if (j.is_discarded()) return Result<VisualTestData>::Fail(local.string() + " is not JSON");
      return FromJson(j);
    }
  }
  auto asset = engine::DataAssets::Load("DataAsset/" + name);
  if (!asset) return Result<VisualTestData>::Fail(asset.ErrorText());
  return FromJson(asset.Value());
}
