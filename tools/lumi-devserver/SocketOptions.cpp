/*
 * Has httplib switch off Nagle's algorithm on the server's sockets.
 */
#include "SocketOptions.h"

namespace devserver {

void SetSocketOptions(httplib::Server& server) {
  server.set_tcp_nodelay(true);
}

}  // namespace devserver
