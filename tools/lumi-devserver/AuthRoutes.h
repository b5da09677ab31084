// Account routes: send code, code login and registration, password login, set or reset the
// password by code, and account write-off.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterAuthRoutes(Router& router);

}  // namespace devserver
