// Classic-case route: the cases of one kind, filtered by the six filter codes (0 = any). The app
// pages the whole list itself; a caller that sends "pageNum" (from 1) and "pageSize" gets one
// page. The reply's "total" is the number of matching cases either way.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterCaseRoutes(Router& router);

}  // namespace devserver
