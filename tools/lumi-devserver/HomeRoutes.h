// Home routes: the signed-in user's home data, the vision questionnaire answer, and the small
// customer-service page that the home data link to by default.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterHomeRoutes(Router& router);

}  // namespace devserver
