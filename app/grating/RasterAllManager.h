// RasterAllManager: the process-wide grating catalogue. Holds the parsed grating list (filled by
// InitOldAllRaster), and the catalogue asset's combination groups and glow-ball sets (each loaded
// on its first lookup); answers lookups by Chinese name, group name and set name, draws random
// gratings and makes the default grating. Scene switches leave it alone.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/Singleton.h"
#include "app/grating/RasterReceiveData.h"
#include "app/grating/RasterTypeConfig.h"

class RasterAllManager : public Singleton<RasterAllManager> {
 public:
  bool IsOldAllRaster() const { return !_rasterReceiveDatas.empty(); }
  // Replaces the held list by the good lines of `json` (the list text).
  void InitOldAllRaster(const std::string& json);
  // The first grating named exactly cnName; the default grating when none is.
  RasterReceiveData FindCNNameRaster(const std::string& cnName) const;
  static RasterReceiveData AcquiesceRaster();
  // A grating drawn uniformly from the list; the default grating when the list is empty.
  RasterReceiveData RandomRaster() const;
  // The gratings of the first group named exactly `name` (empty when none, or no catalogue).
  std::vector<OldRaster> NameFindOldRasterOrder(const std::string& name);
  std::optional<OutergBallRaster> NameFindOutergBallRaster(const std::string& name);
  // Animated-grating descriptions under the current GameStatic::RasterCNName.
  AbsentString IsRasterJson() const;
  void AddRasterJson(const std::string& json);
  static std::string RandomRasterCNName();
  void ClearRaster();

  const std::vector<RasterReceiveData>& RasterReceiveDatas() const { return _rasterReceiveDatas; }

 private:
  const RasterTypeConfig* LoadConfig() const;

  std::vector<RasterReceiveData> _rasterReceiveDatas;
  std::vector<OldRasterOrder> _oldRasterOrderConfigs;
  std::vector<OutergBallRaster> _outergBallConfigs;
  std::map<std::string, std::string> _rasterJsonDict;
};
