#pragma once
#include "engine/core/Value.h"
