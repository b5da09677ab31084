/*
 * Keeps the parsed list, copies of two catalogue parts and a map of descriptions, and searches the
 * first three from front to back. Single-grating lookups fall back to a built-in grating, so they
 * give a result even with no list, while group and set lookups can come back empty. After
 * ClearRaster the catalogue parts reload on their next lookup, but the list stays empty until
 * InitOldAllRaster is called again.
 */
#include "app/grating/RasterAllManager.h"

#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/grating/RasterListText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
const char* const kRandomNames[] = {"螺旋黑白光栅顺时运动慢", "蚊香红黑光栅逆时运动慢",
                                    "蚊香红绿光栅逆时运动慢", "波纹红蓝光栅顺时运动慢",
                                    "波纹红白蓝光栅顺时运动慢"};
}

void RasterAllManager::InitOldAllRaster(const std::string& json) {
  engine::Log::Info("初始化光栅配置");
  // Text without one good line leaves the list empty, and IsOldAllRaster then stays false.
  _rasterReceiveDatas = RasterListText::Parse(json);
}

RasterReceiveData RasterAllManager::FindCNNameRaster(const std::string& cnName) const {
  for (const auto& d : _rasterReceiveDatas)
    if (d.RasterCNName == cnName) return d;
  return AcquiesceRaster();
}

RasterReceiveData RasterAllManager::AcquiesceRaster() {
  RasterReceiveData d;
  d.RasterCNName = "超细光球白底红蓝球光栅向左运动慢";
  d.RasterName = "minuteness_outerglowball_whiteandredandblue";
  d.RasterTypeID = static_cast<int>(SportsType::Left);
  d.RasterSpeed = 100;
  return d;
}

RasterReceiveData RasterAllManager::RandomRaster() const {
  if (_rasterReceiveDatas.empty()) return AcquiesceRaster();
  // RangeInclusive can return its upper bound, hence the minus one: 3 gratings draw 0 to 2. The
  // empty check above keeps the bound from becoming -1.
  int last = static_cast<int>(_rasterReceiveDatas.size()) - 1;
  return _rasterReceiveDatas[static_cast<size_t>(engine::Random::RangeInclusive(0, last))];
}

const RasterTypeConfig* RasterAllManager::LoadConfig() const {
  auto config = ResourcesManager::GetInstance().Load<RasterTypeConfig>(
      PathStatic::Resources::RASTERTYPECONFIG);
  if (!config)
    engine::Log::Warning("grating catalogue " + PathStatic::Resources::RASTERTYPECONFIG +
                         " could not be loaded");
  // Both callers copy the part they need at once and do not keep this pointer.
  return config.get();
}

std::vector<OldRaster> RasterAllManager::NameFindOldRasterOrder(const std::string& name) {
  // An empty vector doubles as the "not loaded" mark, so after a failed load the next lookup tries
  // again.
  if (_oldRasterOrderConfigs.empty())
    if (const RasterTypeConfig* c = LoadConfig()) _oldRasterOrderConfigs = c->OldRasterOrderConfigs;
  for (const auto& g : _oldRasterOrderConfigs)
    if (g.Name == name) return g.OldRasterConfigs;
  return {};
}

std::optional<OutergBallRaster> RasterAllManager::NameFindOutergBallRaster(
    const std::string& name) {
  if (_outergBallConfigs.empty())
    if (const RasterTypeConfig* c = LoadConfig()) _outergBallConfigs = c->OutergBallConfigs;
  for (const auto& s : _outergBallConfigs)
    if (s.Name == name) return s;
  return std::nullopt;
}

AbsentString RasterAllManager::IsRasterJson() const {
  // The key is the name current at the time of the call, so a description is found only under the
  // name it was added with.
  auto it = _rasterJsonDict.find(Str(GameStatic::RasterCNName));
  if (it == _rasterJsonDict.end()) return std::nullopt;
  return it->second;
}

void RasterAllManager::AddRasterJson(const std::string& json) {
  _rasterJsonDict[Str(GameStatic::RasterCNName)] = json;
}

std::string RasterAllManager::RandomRasterCNName() {
  // The bound 4 is the index of the last of the five names and must change along with
  // kRandomNames.
  return kRandomNames[engine::Random::RangeInclusive(0, 4)];
}

void RasterAllManager::ClearRaster() {
  _rasterJsonDict.clear();
  _rasterReceiveDatas.clear();
  _oldRasterOrderConfigs.clear();
  _outergBallConfigs.clear();
}
