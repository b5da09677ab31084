// ResetConnection: ends the connection of a request abruptly with a TCP reset, before any reply
// byte is sent (the "reset" fault). The socket is found from the request's addresses, set to
// linger 0 and replaced in place by an unconnected socket, so the server library's own later
// write fails and its close never touches a reused descriptor.
#pragma once
#include <httplib.h>

namespace devserver {

bool ResetConnection(const httplib::Request& req);

}  // namespace devserver
