/*
 * Interprets a test script one line at a time and turns each line into calls on a Driver. RunFile
 * reads the text and gives it to RunText, which trims each line, skips blanks and comments and
 * hands the rest to RunLine. RunLine tries its own commands, then RunStateCommand, then the
 * registered table, so a registered command cannot replace a built-in one of the same name. The
 * registered table is shared by the whole process, while the base folder belongs to one runner and
 * is replaced by each RunText.
 */
#include "engine/testing/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/ScriptValue.h"
#include "engine/testing/ScriptWebMessage.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The carriage return counts as blank because getline leaves it on lines that end in "\r\n".
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
// Splits "word rest of line" once.
std::pair<std::string, std::string> Head(const std::string& s) {
  // The text must be trimmed already, since a leading blank would give an empty first word. "drag
  // A 1 2" gives "drag" and "A 1 2".
  size_t sp = s.find_first_of(" \t");
  if (sp == std::string::npos) return {s, ""};
  return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}
using ScriptValue::ParseNumber;

std::map<std::string, ScriptRunner::Command>& Registered() {
  // Built on first use, so Register may run from another file's static initialiser without
  // depending on the order of initialisation.
  static std::map<std::string, ScriptRunner::Command> commands;
  return commands;
}
}  // namespace

void ScriptRunner::Register(const std::string& name, Command command) {
  // A second registration under the same name replaces the first.
  Registered()[name] = std::move(command);
}

bool ScriptRunner::LoadsScene(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // Splits lines as RunLine does, so "# load x" does not count: its first word is "#". A load
  // anywhere in the script counts, even after other commands.
  while (std::getline(in, line))
    if (Head(Trim(line)).first == "load") return true;
  return false;
}

std::string ScriptRunner::Resolve(const std::string& file) const {
  fs::path p(file);
  if (p.is_absolute()) return file;
  // An empty base folder, as RunFile passes for a script named without a folder, leaves the path
  // relative to the working folder.
  fs::path near = fs::path(_baseDir) / p;
  if (fs::exists(near)) return near.string();
  // A file found nowhere is not reported here; the name goes on as written and the command that
  // opens it has to fail.
  return file;
}

Result<void> ScriptRunner::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Result<void>::Fail(path + ": cannot open the script");
  std::stringstream ss;
  ss << in.rdbuf();
  return RunText(ss.str(), path, fs::path(path).parent_path().string());
}

Result<void> ScriptRunner::RunText(const std::string& text, const std::string& name,
                                   const std::string& baseDir) {
  _baseDir = baseDir;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blanks and comments are skipped, so the number in a message is the line's
    // place in the text.
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto r = RunLine(t);
    if (!r)
      return Result<void>::Fail(name + ":" + std::to_string(number) + ": " + t + ": " +
                                r.ErrorText());
  }
  return {};
}

Result<void> ScriptRunner::RunLine(const std::string& line) {
  auto [cmd, rest] = Head(line);
  auto fail = [](std::string m) { return Result<void>::Fail(std::move(m)); };
  if (cmd == "load") {
    if (rest.empty()) return fail("load needs a scene file");
    return _driver.LoadScene(Resolve(rest));
  }
  if (cmd == "wait") {
    double s;
    // ParseNumber wants the whole word to be a finite number, so "wait 2s" and "wait" alone both
    // fail here.
    if (!ParseNumber(rest, s) || s < 0) return fail("wait needs a number of seconds");
    _driver.Advance(s);
    return {};
  }
  if (cmd == "frames") {
    double n;
    if (!ParseNumber(rest, n) || n < 0) return fail("frames needs a count");
    // A fraction is dropped: "frames 2.9" runs 2 frames.
    _driver.RunFrames(static_cast<int>(n));
    return {};
  }
  if (cmd == "wait-for" || cmd == "wait-for-inactive") {
    // Runs frames until the object is there and active (or inactive or gone): for what depends
    // on the network or the disk, whose real time a fixed virtual wait cannot promise.
    bool wantActive = cmd == "wait-for";
    // Splitting at blanks means that a path with spaces cannot be used here, while tap takes the
    // whole rest of its line as the path.
    std::istringstream a(rest);
    std::string path, limit;
    a >> path >> limit;
    double seconds = 30;
    // A missing limit keeps the 30 seconds; a limit of zero is refused, although wait accepts
    // zero.
    if (path.empty() || (!limit.empty() && (!ParseNumber(limit, seconds) || seconds <= 0)))
      return fail(cmd + " needs PATH [SECONDS]");
    // Looks the object up again on each check, because frames that run in between may create or
    // destroy it. A missing object counts as not active, which is what lets wait-for-inactive
    // succeed once it is gone.
    auto active = [&] {
      GameObject* g = _driver.Find(path);
      return g && g->ActiveInHierarchy();
    };
    if (_driver.RunUntil([&] { return active() == wantActive; }, seconds)) return {};
    std::string after = " after " + std::to_string(static_cast<int>(seconds)) + " s";
    if (!wantActive) return fail("still active" + after);
    // Tells an object that exists but stayed inactive from a path that finds nothing, which
    // Describe explains.
    if (_driver.Find(path)) return fail("still inactive" + after);
    return fail(_driver.Describe(path) + after);
  }
  if (cmd == "tap") return _driver.Tap(rest);
  if (cmd == "drag") {
    std::istringstream a(rest);
    std::string path;
    double dx, dy;
    std::string sx, sy;
    // The distances are read as words and parsed whole, so "10px" fails instead of being taken as
    // 10.
    if (!(a >> path >> sx >> sy) || !ParseNumber(sx, dx) || !ParseNumber(sy, dy))
      return fail("drag needs PATH DX DY");
    return _driver.Drag(path, static_cast<float>(dx), static_cast<float>(dy));
  }
  if (cmd == "type") {
    auto [path, text] = Head(rest);
    if (path.empty()) return fail("type needs PATH TEXT");
    // A script line holds one line: a backslash and an "n" in the text type a line break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
      text.replace(at, 2, "\n");
    return _driver.Type(path, text);
  }
  if (cmd == "key") {
    if (rest != "back") return fail("only \"key back\" is known");
    _driver.PressBack();
    return {};
  }
  if (cmd == "orientation") {
    // What the scene switcher does for a landscape package, for scripts that load a file.
    if (rest == "landscape")
      Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    else if (rest == "portrait")
      Screen::SetOrientation(ScreenOrientation::Portrait);
    else
      return fail("orientation needs landscape or portrait");
    _driver.RunFrames(1);
    return {};
  }
  if (cmd == "expect-text") {
    auto [path, want] = Head(rest);
    auto got = _driver.ReadText(path);
    if (!got) return fail(got.ErrorText());
    // Compares exactly, inner spaces included. With no TEXT the wanted text is empty, so the line
    // checks that the object shows none.
    if (got.Value() != want)
      return fail("expected \"" + want + "\", found \"" + got.Value() + "\"");
    return {};
  }
  if (cmd == "expect-active" || cmd == "expect-inactive") {
    auto active = _driver.IsActive(rest);
    // Failing to get an answer differs from the answer "inactive", so expect-inactive does not
    // pass when IsActive itself fails.
    if (!active) return fail(active.ErrorText());
    bool want = cmd == "expect-active";
    if (active.Value() != want)
      return fail(std::string("expected it ") + (want ? "active" : "inactive") + ", found it " +
                  (active.Value() ? "active" : "inactive"));
    return {};
  }
  if (cmd == "dump") {
    // Flushed at once so that the dump is out even if a later line ends the process.
    _out << _driver.Dump() << std::flush;
    return {};
  }
  if (cmd == "shot") {
    if (rest.empty()) return fail("shot needs a PNG file name");
    auto r = _driver.Shot(rest);
    if (r) _out << "shot " << rest << std::endl;
    return r;
  }
  if (cmd == "web-message") return ScriptWebMessage(_driver, rest);
  // The test asks whether the command was recognised, not whether it succeeded: a failed state
  // command also gives a filled optional, and its failure is returned as it is.
  if (auto r = RunStateCommand(cmd, rest)) return *r;
  if (auto it = Registered().find(cmd); it != Registered().end()) return it->second(_driver, rest);
  std::string known =
      "load, wait, wait-for, wait-for-inactive, frames, tap, drag, type, key back, orientation, "
      "expect-text, "
      "expect-active, expect-inactive, expect-field, set, pref-set, pref-expect, pref-absent, "
      "seed, now, web-message, dump, shot";
  for (auto& [name, c] : Registered()) known += ", " + name;
  return fail("unknown command \"" + cmd + "\" (known: " + known + ")");
}

}  // namespace engine
