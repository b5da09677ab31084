// Control routes under /__control/ for tests (only with --control; the server is loopback-only):
// faults, hit counts, last requests, stored records, clock, token expiry, sample cases, users and
// a full reset. Replies are plain JSON, not the backend envelope.
#pragma once
#include "Router.h"

namespace devserver {

void RegisterControlRoutes(Router& router);

}  // namespace devserver
