/*
 * Turns each kind of switch into one table entry with a callback, so Parse has a single path: find
 * the name, fetch a value if the entry takes one, call Take. Outputs are held by reference and
 * must still exist when Parse runs.
 */
#include "engine/core/CommandLine.h"

#include <utility>

namespace engine {

CommandLine& CommandLine::Value(const std::string& name, std::string& out) {
  return Value(name, [&out](const std::string& value, std::string&) {
    out = value;
    return true;
  });
}

CommandLine& CommandLine::Value(const std::string& name, ValueTaker take) {
  _switches.push_back({name, true, std::move(take)});
  return *this;
}

CommandLine& CommandLine::List(const std::string& name, std::vector<std::string>& out) {
  return Value(name, [&out](const std::string& value, std::string&) {
    out.push_back(value);
    return true;
  });
}

CommandLine& CommandLine::Flag(const std::string& name, bool& out) {
  return Flag(name, [&out] { out = true; });
}

CommandLine& CommandLine::Flag(const std::string& name, std::function<void()> act) {
  // Wraps `act` as a taker that ignores its arguments and never refuses.
  _switches.push_back({name, false, [act = std::move(act)](const std::string&, std::string&) {
                         act();
                         return true;
                       }});
  return *this;
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) const {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const Switch* found = nullptr;
    // If a name was registered twice, the first entry is used.
    for (const Switch& s : _switches)
      if (s.Name == arg) {
        found = &s;
        break;
      }
    if (!found) {
      error = "unknown argument " + arg;
      return false;
    }
    std::string value;
    if (found->TakesValue) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      // The next argument is taken as it is, even when it equals a switch's name.
      value = argv[++i];
    }
    // Switches read before a refusal keep their effect.
    if (!found->Take(value, error)) return false;
  }
  return true;
}

}  // namespace engine
