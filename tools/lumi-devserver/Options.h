// Options: the command-line switches of lumi-devserver and the --help text that explains them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct Options {
  int port = 8765;
  std::string db = ":memory:";
  std::string contentDir;
  std::string fallbackContentDir;  // empty: the same tree as contentDir
  std::string tlsCert;
  std::string tlsKey;
  std::vector<std::string> faults;  // "PATH,KIND[,VALUE[,COUNT]]"
  bool control = false;
  std::string publicBase;    // empty: the address the server listens on
  std::string customerLink;  // empty: the server's own contact page
  std::string caseSign;      // empty: any well-formed signature is accepted
  std::string smsCode;       // empty: each SMS code is drawn at random
  std::int64_t codeTtl = 300;
  std::int64_t codeInterval = 60;
  std::int64_t tokenTtl = 30 * 24 * 3600;
  bool help = false;
};

// Fills `options` from the arguments; false with a message for an unknown or malformed switch.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string HelpText();

}  // namespace devserver
