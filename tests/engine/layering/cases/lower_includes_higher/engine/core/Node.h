#pragma once

#include "engine/ui/Label.h"
