// ServerLog: the server's own log, one line per call on stderr with a local time stamp. Safe from
// any thread. Callers never pass request bodies, passwords or tokens; the SMS code is the one
// secret that is printed, because reading it from the log is how a developer or a test logs in.
#pragma once
#include <string>

namespace devserver {

void LogLine(const std::string& text);

}  // namespace devserver
