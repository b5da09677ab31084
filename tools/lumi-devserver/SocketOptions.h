// SetSocketOptions: the stand-in server's socket settings, applied before it binds.
#pragma once
#include <httplib.h>

namespace devserver {

// TCP no-delay on the listening socket, which every accepted connection inherits: a reply goes
// out in several small writes (status and headers, then the body), and without it the later
// writes wait for the client's delayed acknowledgement, about 40 ms on a reused connection.
void SetSocketOptions(httplib::Server& server);

}  // namespace devserver
