/*
 * Restores the process-wide volume and time scale, then empties the shared caches and the error
 * list; HotUpdateCtr::InitGlobalConfig runs it on request.
 */
#include "app/framework/control/GlobalReset.h"

#include "app/framework/model/AppLogManager.h"
#include "app/framework/model/cache/BundleManager.h"
#include "app/framework/model/cache/ResourcesManager.h"
#include "app/framework/model/cache/TextureDataManager.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"

void GlobalReset::Run() {
  engine::AudioListener::SetVolume(1);
  // Otherwise a scene left while paused or slowed would pass its time scale on.
  engine::Time::SetTimeScale(1);
  // The engine has no physics, so there is no gravity to restore.
  BundleManager::GetInstance().UnloadBundles();
  ResourcesManager::GetInstance().ClearResourecrs();
  TextureDataManager::GetInstance().ClearTexture();
  AppLogManager::GetInstance().ClearLogData();
}
