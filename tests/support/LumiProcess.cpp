/*
 * Spawns the command and follows it by polling: the child writes to an output file that the parent
 * rereads, and waitpid with WNOHANG tells whether it has ended. _pid is the shared state, positive
 * while a child is still to be reaped and -1 otherwise. Start sets it, Wait and WaitForOutput
 * reset it once they have reaped the child, and Kill and the destructor act only while it is
 * positive.
 */
#include "tests/support/LumiProcess.h"
#include "tests/support/BuildPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace startup {

LumiProcess::LumiProcess(std::string folder, std::map<std::string, std::string> env)
    : _folder(std::move(folder)), _env(std::move(env)) {}

LumiProcess::~LumiProcess() {
  if (_pid > 0) {
    Kill(SIGKILL);
    Wait();
  }
}

bool LumiProcess::Start(const std::string& name, const std::string& script,
                        const std::string& dataDir) {
  std::string scriptFile = _folder + "/" + name + ".lumi";
  std::ofstream(scriptFile) << script;
  _outFile = _folder + "/" + name + ".out";
  std::vector<std::string> args = {
      buildpaths::BinaryDir() + "/app/lumi", "--headless", "--script", scriptFile, "--data-dir", dataDir};
  std::vector<std::string> envText;
  // Inherited LUMI_ variables are left out, so settings in the caller's shell cannot change a run;
  // those in _env are added afterwards.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("LUMI_", 0) != 0) envText.push_back(entry);
  }
  for (auto& [k, v] : _env) envText.push_back(k + "=" + v);
  if (!_env.count("LSAN_OPTIONS") && !std::getenv("LSAN_OPTIONS"))
    envText.push_back("LSAN_OPTIONS=suppressions=" + buildpaths::TestDir() + "/../cmake/lsan.supp");
  // These pointers refer into args and envText, so both vectors must be complete here and stay
  // unchanged until the spawn has returned.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, _outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Comes after the open, so that stderr shares the file and its write position with stdout and
  // neither overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!_workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, _workingDir.c_str());
  int rc = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) _pid = -1;
  return rc == 0;
}

int LumiProcess::Wait(std::chrono::seconds timeout) {
  // Also the result once WaitForOutput has reaped the child, since the exit status is not kept
  // there.
  if (_pid <= 0) return -1;
  auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (true) {
    pid_t r = waitpid(_pid, &status, WNOHANG);
    if (r == _pid) break;
    if (std::chrono::steady_clock::now() > until) {
      kill(_pid, SIGKILL);
      waitpid(_pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  _pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LumiProcess::Run(const std::string& name, const std::string& script,
                     const std::string& dataDir) {
  // -2 tells a failed spawn from the -1 that Wait gives for a killed process.
  if (!Start(name, script, dataDir)) return -2;
  return Wait();
}

bool LumiProcess::WaitForOutput(const std::string& text, std::chrono::seconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (Output().find(text) != std::string::npos) return true;
    if (_pid > 0 && waitpid(_pid, nullptr, WNOHANG) == _pid) {
      _pid = -1;
      // Reads the file once more, because the child may have written the text between the check
      // above and its end.
      return Output().find(text) != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void LumiProcess::Kill(int signal) {
  if (_pid > 0) kill(_pid, signal);
}

std::string LumiProcess::Output() const {
  std::ifstream in(_outFile);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace startup
