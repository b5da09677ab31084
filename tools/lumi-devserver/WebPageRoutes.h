// Web page routes: the small test page of the in-app web view's bridge. Each button sends one
// bridge message ("lumi://action?key=..."), a link sends "000" by navigation, and "?press=KEY"
// makes the page press that button itself once loaded (for tests that cannot click).
#pragma once
#include "Router.h"

namespace devserver {

void RegisterWebPageRoutes(Router& router);

}  // namespace devserver
