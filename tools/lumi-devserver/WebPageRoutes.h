// Web page routes: the small test page of the in-app web view's bridge. Each button sends one
// bridge message ("lumi://action?key=..."), a link sends "000" by navigation, and "?press=KEY"
// makes the page press that button itself once loaded ("?press=link-000": the link), for tests
// that cannot click. "/web/frame-test.html" holds it in a frame of another origin.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterWebPageRoutes(Router& router);

}  // namespace devserver
