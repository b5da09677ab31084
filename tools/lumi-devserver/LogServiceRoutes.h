// Log-service route: GET /logstores/kivra/track with the query keys APIVersion, Phone, SceneName,
// Message, StackTrace and VersionOS. Each report is stored (values decoded) with its raw query.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterLogServiceRoutes(Router& router);

}  // namespace devserver
