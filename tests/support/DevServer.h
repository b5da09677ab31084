// DevServer: a test fixture that runs the built lumi-devserver as a child process on a free
// loopback port, with its database, log and certificates in a temporary folder of its own. It
// exposes the server's addresses and wraps its control endpoints (faults, hit counts, last
// requests, stored records). Stop and Restart (same port, same database) let a test take the
// network away and give it back. The destructor stops the server and removes the folder.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace lumi::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;                                          // raw, as sent

  // The value of a header by case-insensitive name, if the request had it.
  std::optional<std::string> Header(const std::string& name) const;
};

class DevServer {
 public:
  struct Config {
    std::vector<std::string> args;  // extra switches, e.g. {"--fault", "/app/login,status,503"}
    std::string contentDir;         // --content
    bool tls = false;               // HTTPS with a throwaway CA made in the folder
    std::string smsCode;            // --sms-code: every SMS code is this value ("" random)
  };

  DevServer();
  explicit DevServer(Config config);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Starts the server (on a free port the first time, on the same port after a stop) and waits
  // until it answers; false with Error() set when it does not come up.
  bool Start();
  // SIGTERM, then SIGKILL when it has not ended within a few seconds.
  void Stop();
  bool Restart();
  bool Running() const { return _pid > 0; }
  // The server process, -1 when it is not running.
  pid_t Pid() const { return _pid; }
  // Exit status of the last stopped run (the code of a normal exit, 128 + signal otherwise).
  int LastExitStatus() const { return _lastExit; }
  const std::string& Error() const { return _error; }

  int Port() const { return _port; }
  // "http://127.0.0.1:PORT" or "https://..." : the API base, content host and log base alike.
  std::string BaseUrl() const;
  std::string FallbackContentBase() const { return BaseUrl() + "/fallback"; }
  const std::string& Folder() const { return _folder; }
  // The test CA in TLS mode, "" otherwise.
  const std::string& CaFile() const { return _caFile; }
  // Points the app's settings (api_base, content_base, fallback_content_base, log_base and, in
  // TLS mode, ca_file) at this server.
  void ApplyToSettings() const;
  // An HTTP client for the server (trusting the test CA in TLS mode).
  std::unique_ptr<httplib::Client> Client() const;

  // Control endpoints. Faults: kind is delay, reset, status, html, truncate or code; count 0
  // keeps the fault until cleared.
  bool SetFault(const std::string& path, const std::string& kind,
                std::optional<long long> value = std::nullopt, int count = 0);
  bool ClearFaults(const std::string& path = "");
  int Hits(const std::string& path);
  std::optional<RecordedRequest> LastRequest(const std::string& path);
  // Stored records: "log_reports", "click_logs", "leads", "evaluations", "users".
  nlohmann::json Records(const std::string& kind);
  nlohmann::json LogReports() { return Records("log_reports"); }
  nlohmann::json ClickLogs() { return Records("click_logs"); }
  bool Reset();
  bool AdvanceClock(long long seconds);
  bool ExpireTokens(const std::string& phone = "");
  bool SetCases(int type, int count);
  // Creates (or finds) a user, optionally with a password, and returns a fresh token ("" on
  // failure).
  std::string CreateUser(const std::string& phone, const std::string& password = "");

  // The server's log so far (all runs of this fixture).
  std::string LogText() const;
  // The newest SMS code that the log shows for the phone, waiting up to `timeout` for one.
  std::string WaitForSmsCode(const std::string& phone,
                             std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  std::optional<nlohmann::json> Control(const std::string& method, const std::string& path,
                                        const nlohmann::json& body = nullptr);
  bool Launch();
  bool WaitUntilListening(size_t logOffset);
  bool WaitUntilAnswering();

  Config _config;
  std::string _folder;
  std::string _logFile;
  std::string _caFile;
  std::string _certFile;
  std::string _keyFile;
  std::string _error;
  pid_t _pid = -1;
  int _port = 0;
  int _lastExit = -1;
};

}  // namespace lumi::testing
