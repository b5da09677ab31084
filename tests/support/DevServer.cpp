/*
 * Runs the server binary as a child process and talks to it over HTTP. Start launches it, learns
 * its port from its log, then polls a control address until it answers; Stop ends and reaps it,
 * leaving port, database and log for the next Start. The process id is the running state: it is
 * positive from a successful launch until the child is reaped. The control calls share one helper
 * that turns every kind of failure into an empty result, which each wrapper maps to its own
 * failure value.
 */
#include "tests/support/DevServer.h"
#include "tests/support/BuildPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/platform/Settings.h"
#include "tests/support/TestCa.h"

namespace lumi::testing {

namespace {

// Built during static initialisation, which works across source files because BinaryDir makes its
// string on first use.
const std::string kBinaryPath = buildpaths::BinaryDir() + "/tools/lumi-devserver/lumi-devserver";
// Points into the string above, so it must stay after it. The child can pass it to execv without
// allocating.
const char* const kBinary = kBinaryPath.c_str();
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kStopTimeout = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(10);

std::string ReadFile(const std::string& path, size_t from = 0) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  in.seekg(static_cast<std::streamoff>(from));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A missing file counts as 0 bytes, so the first start reads its log from the beginning.
size_t FileSize(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<size_t>(n);
}

// Follows the shell's convention: a run ended by SIGTERM (15) gives 143, one ended by SIGKILL (9)
// gives 137.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// When a name occurs more than once, the first value wins.
std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return std::nullopt;
}

DevServer::DevServer() : DevServer(Config{}) {}

DevServer::DevServer(Config config) : _config(std::move(config)) {
  // The server cuts connections on purpose (reset and truncate faults, stops); a client that then
  // writes, such as a TLS close notice, must get an error and not end the test program.
  signal(SIGPIPE, SIG_IGN);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumi-devserver-XXXXXX";
  // mkdtemp replaces the X's in place, hence the writable buffer. On failure the folder stays
  // empty and Start refuses to run.
  if (mkdtemp(pattern.data())) _folder = pattern;
  _logFile = _folder + "/server.log";
}

DevServer::~DevServer() {
  Stop();
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
}

std::string DevServer::BaseUrl() const {
  return std::string(_config.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port);
}

bool DevServer::Start() {
  if (Running()) return true;
  _error.clear();
  if (_folder.empty()) {
    _error = "no temporary folder";
    return false;
  }
  // The certificates are made once and kept, so a restarted server still matches the CA file that
  // the settings and earlier clients hold.
  if (_config.tls && _caFile.empty()) {
    TestCa ca;
    if (!ca.Create(_folder, _error)) return false;
    _caFile = ca.CaFile();
    _certFile = ca.CertFile();
    _keyFile = ca.KeyFile();
  }
  // Taken before the launch because all runs append to one log; otherwise the "listening" line of
  // an earlier run would match at once.
  size_t offset = FileSize(_logFile);
  // The steps run in order and stop at the first failure, which leaves its reason in _error. Stop
  // then ends a child that started but never became ready, and this run's part of the log is added
  // to the message.
  if (!Launch() || !WaitUntilListening(offset) || !WaitUntilAnswering()) {
    std::string why = _error;
    Stop();
    _error = why + "\nserver log:\n" + ReadFile(_logFile, offset);
    return false;
  }
  return true;
}

// The port is 0 on the first launch, which asks for a free one; later launches pass the port found
// then, so addresses already handed out stay valid.
bool DevServer::Launch() {
  std::vector<std::string> args = {
      kBinary, "--port", std::to_string(_port), "--db", _folder + "/devserver.db", "--control"};
  if (!_config.contentDir.empty()) args.insert(args.end(), {"--content", _config.contentDir});
  if (!_config.smsCode.empty()) args.insert(args.end(), {"--sms-code", _config.smsCode});
  if (_config.tls) args.insert(args.end(), {"--tls-cert", _certFile, "--tls-key", _keyFile});
  args.insert(args.end(), _config.args.begin(), _config.args.end());
  std::vector<char*> argv;
  // The pointers refer into `args`, which must not change from here until execv. They are prepared
  // before the fork because the child may not allocate memory.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // O_CLOEXEC closes this descriptor at exec, but the copies made by dup2 do not inherit the flag,
  // so the server keeps its output.
  int logFd = open(_logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (logFd < 0) {
    _error = "cannot open " + _logFile;
    return false;
  }
  // Read before the fork so that the child can tell whether its parent is still the same process.
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    // If the parent died before prctl took effect, the death signal would never come; a changed
    // parent id reveals that and the child quits.
    if (getppid() != parent) _exit(126);
    execv(kBinary, argv.data());
    // Reached only when execv fails. WaitUntilListening reaps the child and reports status 127
    // along with the binary's path.
    _exit(127);
  }
  close(logFd);
  if (pid < 0) {
    _error = "fork failed";
    return false;
  }
  _pid = pid;
  return true;
}

// Each round looks at the log first and at the child second, so a server that fails at start-up is
// reported at once instead of after the full timeout.
bool DevServer::WaitUntilListening(size_t logOffset) {
  static const std::regex line("lumi-devserver listening on https?://127\\.0\\.0\\.1:([0-9]+)");
  auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    std::string text = ReadFile(_logFile, logOffset);
    if (std::regex_search(text, m, line)) {
      _port = std::stoi(m[1].str());
      return true;
    }
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      // The child is reaped and its id may be reused, so it must be forgotten before Stop could
      // signal it.
      _pid = -1;
      _lastExit = ExitStatus(status);
      _error =
          "lumi-devserver exited with status " + std::to_string(_lastExit) + " (" + kBinary + ")";
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  _error = "lumi-devserver did not report its port in time";
  return false;
}

// Makes a new client for each try with a one-second connection limit. The deadline is checked
// between tries, so a try under way can run past it.
bool DevServer::WaitUntilAnswering() {
  auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    auto client = Client();
    client->set_connection_timeout(1);
    if (auto res = client->Get("/__control/ping"); res && res->status == 200) return true;
    std::this_thread::sleep_for(kPoll);
  }
  _error = "lumi-devserver did not answer in time";
  return false;
}

void DevServer::Stop() {
  // Also keeps kill from getting 0 or -1, which would signal a whole group of processes.
  if (_pid <= 0) return;
  kill(_pid, SIGTERM);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  pid_t done = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs and its id once it is reaped.
  while ((done = waitpid(_pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kPoll);
  // Still 0 means the time ran out. SIGKILL cannot be ignored, so the wait after it may block.
  if (done == 0) {
    kill(_pid, SIGKILL);
    waitpid(_pid, &status, 0);
  }
  _lastExit = ExitStatus(status);
  _pid = -1;
}

bool DevServer::Restart() {
  Stop();
  return Start();
}

void DevServer::ApplyToSettings() const {
  auto& s = engine::Settings::Instance();
  s.Set("api_base", BaseUrl());
  s.Set("content_base", BaseUrl());
  s.Set("fallback_content_base", FallbackContentBase());
  s.Set("log_base", BaseUrl());
  // Without TLS there is no CA file and the setting is left as it was.
  if (!_caFile.empty()) s.Set("ca_file", _caFile);
}

std::unique_ptr<httplib::Client> DevServer::Client() const {
  auto client = std::make_unique<httplib::Client>(BaseUrl());
  if (_config.tls) {
    client->set_ca_cert_path(_caFile.c_str());
    client->enable_server_certificate_verification(true);
  }
  client->set_connection_timeout(5);
  client->set_read_timeout(30);
  return client;
}

// Gives nothing when the server is not running, the request fails, the status is not 200 or the
// reply is not JSON. A caller cannot tell these apart.
std::optional<nlohmann::json> DevServer::Control(const std::string& method, const std::string& path,
                                                 const nlohmann::json& body) {
  if (!Running()) return std::nullopt;
  auto client = Client();
  // The default body is a null value, which is sent as an empty JSON object. GET ignores the body.
  auto res = method == "GET" ? client->Get(path.c_str())
                             : client->Post(path.c_str(), body.is_null() ? "{}" : body.dump(),
                                            "application/json");
  if (!res || res->status != 200) return std::nullopt;
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(res->body, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool DevServer::SetFault(const std::string& path, const std::string& kind,
                         std::optional<long long> value, int count) {
  nlohmann::json body = {{"path", path}, {"kind", kind}, {"count", count}};
  // The key is left out when no value was given, which differs from sending 0.
  if (value) body["value"] = *value;
  return Control("POST", "/__control/fault", body).has_value();
}

bool DevServer::ClearFaults(const std::string& path) {
  return Control("POST", "/__control/faults/clear", {{"path", path}}).has_value();
}

// -1 means the count could not be had, and 0 that the path was not requested. The path is encoded
// because it travels inside a query string.
int DevServer::Hits(const std::string& path) {
  auto j = Control("GET", "/__control/hits?path=" + httplib::detail::encode_query_param(path));
  return j && (*j)["hits"].is_number_integer() ? (*j)["hits"].get<int>() : -1;
}

std::optional<RecordedRequest> DevServer::LastRequest(const std::string& path) {
  auto j = Control("GET", "/__control/last?path=" + httplib::detail::encode_query_param(path));
  if (!j) return std::nullopt;
  // Missing keys become empty strings, and the headers are appended in the order of the reply.
  RecordedRequest r{j->value("method", ""),
                    j->value("path", ""),
                    j->value("target", ""),
                    {},
                    j->value("body", "")};
  for (const auto& h : (*j)["headers"])
    r.headers.emplace_back(h.value("name", ""), h.value("value", ""));
  return r;
}

// A failure looks like an empty list, so a test that expects no records should also know that the
// server is up.
nlohmann::json DevServer::Records(const std::string& kind) {
  auto j = Control("GET", "/__control/records/" + kind);
  return j ? *j : nlohmann::json::array();
}

bool DevServer::Reset() {
  return Control("POST", "/__control/reset").has_value();
}

bool DevServer::AdvanceClock(long long seconds) {
  return Control("POST", "/__control/clock", {{"advance", seconds}}).has_value();
}

bool DevServer::ExpireTokens(const std::string& phone) {
  nlohmann::json body = nlohmann::json::object();
  // Without a phone the body is an empty object, so the key is absent instead of blank.
  if (!phone.empty()) body["phone"] = phone;
  return Control("POST", "/__control/expire_tokens", body).has_value();
}

bool DevServer::SetCases(int type, int count) {
  return Control("POST", "/__control/cases", {{"type", type}, {"count", count}}).has_value();
}

std::string DevServer::CreateUser(const std::string& phone, const std::string& password) {
  nlohmann::json body = {{"phone", phone}};
  if (!password.empty()) body["password"] = password;
  auto j = Control("POST", "/__control/user", body);
  return j ? j->value("token", "") : "";
}

std::string DevServer::LogText() const {
  return ReadFile(_logFile);
}

// The phone goes into the pattern unescaped, so it should be plain digits. The whole log is
// searched, so a code logged before the call counts too. The log is read at least once, even with
// a timeout of 0.
std::string DevServer::WaitForSmsCode(const std::string& phone,
                                      std::chrono::milliseconds timeout) const {
  const std::regex line("SMS code for " + phone + " \\(type [0-9]\\): ([0-9]{6})");
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    std::string text = LogText();
    std::string code;
    // Runs through every match and keeps the last, which is the newest because the log only grows.
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
      code = (*it)[1].str();
    if (!code.empty()) return code;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return "";
}

}  // namespace lumi::testing
