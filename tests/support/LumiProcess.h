// LumiProcess: runs the built lumi command as a child process (headless, with a script written
// to a file, a data folder and LUMI_* settings in its environment), its output in a file. Run
// waits for the end; Start / WaitForOutput / Kill let a test kill it midway.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace startup {

class LumiProcess {
 public:
  LumiProcess(std::string folder, std::map<std::string, std::string> env);
  ~LumiProcess();

  // Starts `lumi --headless --script <folder>/NAME.lumi --data-dir DATA` with the script text.
  bool Start(const std::string& name, const std::string& script, const std::string& dataDir);
  // Waits for the end (killing the process after `timeout`); the exit code, -1 when killed.
  int Wait(std::chrono::seconds timeout = std::chrono::seconds(120));
  // Start and Wait.
  int Run(const std::string& name, const std::string& script, const std::string& dataDir);
  // Waits until the output holds `text`; false when the process ended or `timeout` passed first.
  bool WaitForOutput(const std::string& text,
                     std::chrono::seconds timeout = std::chrono::seconds(60));
  void Kill(int signal);
  // The folder the process starts in (a relative --data-dir is taken from there); "" : this
  // process's own.
  void SetWorkingDirectory(std::string dir) { _workingDir = std::move(dir); }
  // stdout and stderr of the last run.
  std::string Output() const;

 private:
  std::string _folder;
  std::map<std::string, std::string> _env;
  std::string _outFile;
  std::string _workingDir;
  pid_t _pid = -1;
};

}  // namespace startup
