// AssetPaths lives in engine/platform, below the folders that resolve scene paths (reflect,
// media, assets); this name is kept so that code outside the engine that includes it still builds.
#pragma once
#include "engine/platform/AssetPaths.h"
