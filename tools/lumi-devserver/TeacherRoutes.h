// Teacher routes: the teacher list with scores averaged over all ratings, and the submission of a
// rating (type "1") or of a report message from the personal center (type "2").
#pragma once
#include "Router.h"

namespace devserver {

void RegisterTeacherRoutes(Router& router);

}  // namespace devserver
