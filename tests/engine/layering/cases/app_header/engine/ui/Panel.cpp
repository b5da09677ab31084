#include "engine/core/Value.h"
#include "app/framework/Page.h"
