#include "../../app/framework/Page.h"
#include "engine/ui/../../app/Page.h"
#include "Local.h"
