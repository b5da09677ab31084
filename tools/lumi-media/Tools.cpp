/*
 * Starts a program with posix_spawnp, waits for it and turns the way it ended into a Result. Its
 * input and standard output are tied to /dev/null, while its error output goes to a log in the
 * scratch folder. That log is read back once the child has ended, then removed, and its text
 * serves only a failure's message.
 */
#include "Tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/core/FileText.h"

extern char** environ;

namespace lumimedia {

engine::Result<void> RunTool(const std::vector<std::string>& argv, const std::string& scratch) {
  using R = engine::Result<void>;
  // Process id plus counter keep the logs of parallel calls apart, such as tool-4711-0.log and
  // tool-4711-1.log.
  static std::atomic<int> counter{0};
  std::string log =
      scratch + "/tool-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The pointers borrow argv's strings, and the null entry marks the end of the list.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::filesystem::remove(log);
    return R::Fail(argv[0] + ": cannot run it (is it installed?)");
  }
  int status = 0;
  // A signal may interrupt the wait; without the retry, status would still be 0 and read as
  // success.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string output = engine::ReadFileText(log).ValueOr("");
  std::filesystem::remove(log);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // The last few lines say what went wrong; the rest is the tool's progress talk.
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  size_t from = output.size();
  for (int lines = 0; lines < 3 && from != std::string::npos && from > 0; ++lines)
    from = output.rfind('\n', from - 1);
  std::string tail = from == std::string::npos ? output : output.substr(from + 1);
  // A killed program has no exit status, so its signal number is reported.
  std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  return R::Fail(argv[0] + " failed (" + how + ")" + (tail.empty() ? "" : ": " + tail));
}

}  // namespace lumimedia
