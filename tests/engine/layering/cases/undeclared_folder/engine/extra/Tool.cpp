#include "engine/core/Value.h"
