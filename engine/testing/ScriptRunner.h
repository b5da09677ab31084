// ScriptRunner: drives a Driver from a script of one command a line:
//   load SCENE_FILE | wait SECONDS | wait-for PATH [SECONDS] |
//   wait-for-inactive PATH [SECONDS] | frames N | tap PATH | drag PATH DX DY | type PATH TEXT |
//   key back | expect-text PATH TEXT | expect-active PATH | expect-inactive PATH |
//   expect-field PATH COMPONENT FIELD VALUE | set PATH COMPONENT FIELD VALUE |
//   pref-set KEY VALUE | pref-expect KEY VALUE | pref-absent KEY | seed N |
//   now "YYYY-MM-DD HH:MM" | web-message PATH KEY=VALUE... [origin URL] [subframe] |
//   dump | shot FILE.png | # comment
// and the commands the app adds with Register (expect-opened URL). In the TEXT of type, a
// backslash followed by "n" types a line break.
// Files are looked up next to the script first, then from the working folder. The first failing
// line stops the run with a message naming the line and what was found instead.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Result.h"
#include "engine/testing/Driver.h"

namespace engine {

class ScriptRunner {
 public:
  ScriptRunner(Driver& driver, std::ostream& out) : _driver(driver), _out(out) {}
  // Runs every line; the failure names "file:line: command: what went wrong".
  Result<void> RunFile(const std::string& path);
  Result<void> RunText(const std::string& text, const std::string& nameForMessages,
                       const std::string& baseDir);
  // Whether the script loads a scene itself (else the app starts as for a user first).
  static bool LoadsScene(const std::string& text);

  // A command the app adds (what the engine cannot see, such as the link opener's record). The
  // handler gets the rest of the line; its failure text is reported like the built-in ones.
  using Command = std::function<Result<void>(Driver&, const std::string& rest)>;
  static void Register(const std::string& name, Command command);

 private:
  Result<void> RunLine(const std::string& line);
  // expect-field, set, pref-set, pref-expect, pref-absent, seed, now; nothing when not one.
  std::optional<Result<void>> RunStateCommand(const std::string& cmd, const std::string& rest);
  std::string Resolve(const std::string& file) const;
  Driver& _driver;
  std::ostream& _out;
  std::string _baseDir;
};

}  // namespace engine
