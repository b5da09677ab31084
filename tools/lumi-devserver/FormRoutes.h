// Lead-form route: the contact phone, messaging-service id and child's age that a signed-in user
// leaves on the specialist-team page.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterFormRoutes(Router& router);

}  // namespace devserver
