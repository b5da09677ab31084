// RasterManager: the grating canvas. On its first active frame (unless IsSuperimposed) it chooses
// what to show from GameStatic::RasterCNName: a name containing "光栅组合" runs that combination
// group, whose gratings take turns by their Timer (one turn a frame at most, the timer standing
// still while the canvas is hidden); any other name shows that grating of the list, and no name a
// random one. It hands each choice to TypeRun, places the canvas in front of or behind the page
// and loads grating pictures from the content server's bundles. Only the newest request for an
// image fills it: a load that finishes after a later request for the same image is dropped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/framework/model/common/LoadBundleUrl.h"
#include "app/grating/JsonAnimationPlayer.h"
#include "app/grating/RasterAllManager.h"
#include "app/grating/TypeRunRaster.h"
#include "engine/core/Component.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

class RasterManager : public engine::Component {
 public:
  static constexpr const char* GROUP_WORD = "光栅组合";

  engine::Handle<TypeRunRaster> TypeRun;
  float TypeRunOrderTime = 0;
  engine::Handle<JsonAnimationPlayer> AnimationPlayer;
  engine::Handle<engine::GameObject> RasterCanvasRect;
  bool IsSuperimposed = false;

  void InitRaster();
  void SetTypeRunInit();
  void GetRasterText();
  void SetTypeRunOrderInit();
  // In front of the page (true: drawing order 50, images at alpha 0.48) or behind it (-50, opaque).
  void RasterLocation(bool isForm);
  // Loads the grating picture `name` (a content bundle of that name holding it) into `image`.
  void RasterBundleRequest(engine::Image* image, const std::string& name);
  void SetRasterJson(std::string json);
  // The address of a grating picture's bundle.
  static std::string RasterBundleUrl(const std::string& name);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override { _wasDisabled = true; }

  bool IsTypeRunOrder() const { return _isTypeRunOrder; }
  int RasterOrderIndex() const { return _rasterOrderindex; }
  const std::vector<OldRaster>& RunningGroup() const { return _nameFindOldRasterOrder; }
  const RasterReceiveData& RasterConfig() const { return _rasterConfig; }
  // Picture loads asked for and not yet finished or dropped.
  size_t PendingPictures() const { return _pending.size(); }

 private:
  struct Request {
    uint64_t Ticket = 0;
    std::string Name;
    engine::Handle<engine::Image> Target;
  };
  engine::Task LoadPicture(std::string name, std::string url, engine::Handle<engine::Image> image,
                           uint64_t ticket);

  std::vector<OldRaster> _nameFindOldRasterOrder;
  int _rasterOrderindex = 0;
  RasterAllManager* _rasterManager = nullptr;
  RasterReceiveData _rasterConfig;
  engine::Handle<LoadBundleUrl> _loadBundleUrl;
  std::vector<engine::Handle<engine::RawImage>> _rasterRaw;
  std::vector<engine::Handle<engine::Image>> _rasterImg;
  bool _isTypeRunOrder = false;

  uint64_t _nextTicket = 0;
  std::map<const engine::Image*, Request> _pending;  // the newest request of each image
  bool _wasDisabled = false;
};
