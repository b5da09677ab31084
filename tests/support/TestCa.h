// TestCa: a throwaway certificate authority and a server certificate for 127.0.0.1 and localhost,
// made at test time with OpenSSL and written as PEM files into a folder the caller owns. Valid
// from an hour ago for two days; nothing here is meant to outlive the test run.
#pragma once
#include <string>

namespace lumi::testing {

class TestCa {
 public:
  // Writes ca.pem, server.pem and server.key (mode 0600) into `folder`; false with `error` set
  // when OpenSSL or the file system fails.
  bool Create(const std::string& folder, std::string& error);

  const std::string& CaFile() const { return _caFile; }
  const std::string& CertFile() const { return _certFile; }
  const std::string& KeyFile() const { return _keyFile; }

 private:
  std::string _caFile;
  std::string _certFile;
  std::string _keyFile;
};

}  // namespace lumi::testing
