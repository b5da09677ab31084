/*
 * Chooses what the grating canvas shows from GameStatic::RasterCNName and hands it to TypeRun.
 * InitRaster takes one of two paths: a name containing GROUP_WORD starts a group that OnUpdate
 * steps through by timer, while another name, or none, shows a single grating once the shared list
 * has been filled. Separately, RasterBundleRequest loads pictures into images, and the tickets in
 * _pending decide which reply may still set a sprite. OnCreate has to run first, since it provides
 * the loader and the images to tint.
 */
#include "app/grating/RasterManager.h"

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/tools/OtherTool.h"
#include "app/grating/RasterListText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

LUMI_COMPONENT(RasterManager) {
  t.Field("TypeRun", &RasterManager::TypeRun);
  t.Field("TypeRunOrderTime", &RasterManager::TypeRunOrderTime);
  t.Field("AnimationPlayer", &RasterManager::AnimationPlayer);
  t.Field("RasterCanvasRect", &RasterManager::RasterCanvasRect);
  t.Field("IsSuperimposed", &RasterManager::IsSuperimposed);
  t.Handler("InitRaster", &RasterManager::InitRaster);
  t.Handler("RasterLocation", &RasterManager::RasterLocation);
  t.Handler("SetRasterJson", &RasterManager::SetRasterJson);
}

void RasterManager::OnCreate() {
  engine::GameObject* self = Owner();
  LoadBundleUrl* loader = self->GetComponent<LoadBundleUrl>();
  if (!loader) loader = self->AddComponent<LoadBundleUrl>();
  _loadBundleUrl.Reset(loader);
  // Collected once, so images added under this object later are not tinted by RasterLocation.
  for (auto* img : self->GetComponentsInChildren<engine::Image>(true)) _rasterImg.emplace_back(img);
  for (auto* raw : self->GetComponentsInChildren<engine::RawImage>(true))
    _rasterRaw.emplace_back(raw);
}

void RasterManager::OnStart() {
  // A superimposed canvas does not start by itself; it waits for InitRaster to be called from
  // outside.
  if (!IsSuperimposed) InitRaster();
}

void RasterManager::InitRaster() {
  const std::string name = Str(GameStatic::RasterCNName);
  engine::Log::Warning("光栅配置:" + name);
  _rasterManager = &RasterAllManager::GetInstance();
  if (!name.empty() && name.find(GROUP_WORD) != std::string::npos) {
    SetTypeRunOrderInit();
    return;
  }
  if (_rasterManager->IsOldAllRaster())
    SetTypeRunInit();
  else
    GetRasterText();
}

void RasterManager::GetRasterText() {
  auto text =
      ResourcesManager::GetInstance().Load<RasterListText>(PathStatic::Resources::OLDALLRASTERDATA);
  if (!text)
    engine::Log::Warning("grating list " + PathStatic::Resources::OLDALLRASTERDATA +
                         " could not be loaded");
  else
    _rasterManager->InitOldAllRaster(text->Text);
  // Runs after a failed load too: the list is then still empty and the lookup yields the default
  // grating.
  SetTypeRunInit();
}

void RasterManager::SetTypeRunInit() {
  if (!_rasterManager) _rasterManager = &RasterAllManager::GetInstance();
  const std::string name = Str(GameStatic::RasterCNName);
  // No name means a random grating, and a name missing from the list means the default one.
  _rasterConfig =
      name.empty() ? _rasterManager->RandomRaster() : _rasterManager->FindCNNameRaster(name);
  OldRaster raster;
  raster.RasterName = _rasterConfig.RasterName;
  raster.Type = static_cast<SportsType>(_rasterConfig.RasterTypeID);
  raster.Speed = _rasterConfig.RasterSpeed;
  if (TypeRun)
    TypeRun->InitSet(raster);
  else
    engine::Log::Error("grating canvas: TypeRun is not set");
}

void RasterManager::SetTypeRunOrderInit() {
  if (!_rasterManager) _rasterManager = &RasterAllManager::GetInstance();
  const std::string name = Str(GameStatic::RasterCNName);
  _nameFindOldRasterOrder = _rasterManager->NameFindOldRasterOrder(name);
  if (_nameFindOldRasterOrder.empty()) {
    // A group the catalogue lacks, or one without gratings: show the grating of that name, or the
    // default one, instead of nothing.
    engine::Log::Warning("光栅组合 " + name + " is missing or empty; a single grating is shown");
    _isTypeRunOrder = false;
    if (_rasterManager->IsOldAllRaster())
      SetTypeRunInit();
    else
      GetRasterText();
    return;
  }
  int last = static_cast<int>(_nameFindOldRasterOrder.size()) - 1;
  // The group starts at a random place and then keeps its order: 4 gratings starting at index 2
  // run 2, 3, 0, 1.
  _rasterOrderindex = engine::Random::RangeInclusive(0, last);
  _isTypeRunOrder = true;
  const OldRaster& g = _nameFindOldRasterOrder[static_cast<size_t>(_rasterOrderindex)];
  // The group's own timer replaces whatever value the scene gave this field, which from here on
  // serves as the countdown.
  TypeRunOrderTime = g.Timer;
  if (TypeRun) TypeRun->InitSet(g);
}

void RasterManager::OnUpdate() {
  if (!_isTypeRunOrder || _nameFindOldRasterOrder.empty()) return;
  TypeRunOrderTime -= engine::Time::DeltaTime();
  if (TypeRunOrderTime > 0) return;
  _rasterOrderindex = (_rasterOrderindex + 1) % static_cast<int>(_nameFindOldRasterOrder.size());
  const OldRaster& g = _nameFindOldRasterOrder[static_cast<size_t>(_rasterOrderindex)];
  if (TypeRun) TypeRun->InitSet(g);
  // The countdown restarts from the full timer and drops any overshoot: with a timer of 5,
  // reaching -0.02 still gives the next grating 5. A timer of zero or less changes the grating
  // every frame.
  TypeRunOrderTime = g.Timer;
}

// Sets absolute values, so repeated calls do not add up. Without a Canvas on the owner only the
// tint changes.
void RasterManager::RasterLocation(bool isForm) {
  if (auto* canvas = Owner()->GetComponent<engine::Canvas>()) canvas->SortOrder = isForm ? 50 : -50;
  engine::Color c{1, 1, 1, isForm ? 0.48f : 1.0f};
  for (auto& img : _rasterImg)
    if (img) img->Tint = c;
  for (auto& raw : _rasterRaw)
    if (raw) raw->Tint = c;
}

std::string RasterManager::RasterBundleUrl(const std::string& name) {
  return HttpsConfig::ResourceUrl + "/AssetPak/" + ToString(BundleText::Common) + "/Android/" +
         name;
}

void RasterManager::RasterBundleRequest(engine::Image* image, const std::string& name) {
  if (!image) return;
  Request r{++_nextTicket, name, engine::Handle<engine::Image>(image)};
  // Overwriting the entry is what makes an older request for this image stale. If A gets ticket 1
  // and B ticket 2, A finds 2 here on arrival and is dropped, whichever finishes first. The entry
  // is written before the coroutine starts so that LoadPicture can find it.
  _pending[image] = r;
  StartCoroutine(LoadPicture(name, RasterBundleUrl(name), r.Target, r.Ticket));
}

engine::Task RasterManager::LoadPicture(std::string name, std::string url,
                                        engine::Handle<engine::Image> image, uint64_t ticket) {
  LoadBundleUrl* loader = _loadBundleUrl.Get();
  if (!loader) co_return;
  auto bundle = std::make_shared<engine::BundleRef>();
  co_await loader->BundleLoad(name, AbsentString(url), bundle);
  // Looked up only after the wait, because other requests may have changed the map in the
  // meantime.
  auto it = _pending.find(image.Get());
  bool newest = image && it != _pending.end() && it->second.Ticket == ticket;
  // Removed before the result is checked, so a failed picture is not requested again by OnEnable.
  if (newest) _pending.erase(it);
  // Tested before staleness, so a failure is reported even if a newer request has replaced this
  // one.
  if (!*bundle) {
    engine::Log::Error("AP包加载失败:" + name);
    OtherTool::TipWarning("资源检测:" + name + "\n下载地址失败！");
    co_return;
  }
  if (!newest) {
    engine::Log::Info("grating picture " + name + " arrived after a newer request; dropped");
    co_return;
  }
  auto sprite = (*bundle)->LoadSprite(name);
  if (!sprite) engine::Log::Error("grating bundle " + name + " holds no picture of that name");
  image->SetSprite(sprite ? sprite.Value() : nullptr);
}

void RasterManager::OnEnable() {
  // Loads stop with the object; pictures still missing are asked for again when it is shown.
  if (!_wasDisabled) return;
  _wasDisabled = false;
  // Iterates over a copy because RasterBundleRequest writes to _pending. Each repeated request
  // takes a new ticket, and entries whose image is gone are skipped.
  auto pending = _pending;
  for (auto& [image, r] : pending)
    if (r.Target) RasterBundleRequest(r.Target.Get(), r.Name);
}

void RasterManager::SetRasterJson(std::string json) {
  (void)json;  // the player has no description format yet
  float width = RasterCanvasRect ? RasterCanvasRect->Rect.Width() : 0;
  // The width alone sets the scale of both axes: a width of 768 gives 0.5. Without a
  // RasterCanvasRect the scale is 0. The negative y below flips the player vertically.
  float s = width / 1536;
  if (JsonAnimationPlayer* player = AnimationPlayer.Get()) {
    player->Owner()->Rect.LocalScale = {s, -s};
    player->InitAnimation("新的动画光栅");
  } else {
    engine::Log::Warning("grating canvas: no animation player");
  }
}
