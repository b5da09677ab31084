// Click-log route: one batch of counted taps with the device record. The whole batch is checked
// before any record is stored, so a refused batch leaves nothing behind (the app keeps and resends
// its list).
#pragma once
#include "Router.h"

namespace devserver {

void RegisterClickLogRoutes(Router& router);

}  // namespace devserver
