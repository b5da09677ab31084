#include "engine/ui/Label.h"

// #include "app/framework/Page.h" was here once
  #  include "engine/core/Value.h"
