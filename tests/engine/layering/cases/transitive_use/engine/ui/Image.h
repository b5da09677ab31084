#pragma once
#include "engine/media/Texture.h"
#include "engine/core/Value.h"
