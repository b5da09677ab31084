// CommandLine: a tool's switches read in order from a table of named switches: one that takes
// the next argument as its value, or one that stands alone, each stored or handed to a callback
// that may refuse it. Reading stops at the first fault: "NAME needs a value", "unknown argument
// NAME", or the callback's own message.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
 public:
  // Takes the value and returns true, or puts a message in `error` and returns false.
  using ValueTaker = std::function<bool(const std::string& value, std::string& error)>;

  // `NAME VALUE` stores VALUE in `out`; the last one given wins.
  CommandLine& Value(const std::string& name, std::string& out);
  // `NAME VALUE` hands VALUE to `take` as it is read.
  CommandLine& Value(const std::string& name, ValueTaker take);
  // `NAME VALUE`, repeatable: each VALUE is added to `out`.
  CommandLine& List(const std::string& name, std::vector<std::string>& out);
  // `NAME` alone sets `out`.
  CommandLine& Flag(const std::string& name, bool& out);
  // `NAME` alone runs `act` as it is read.
  CommandLine& Flag(const std::string& name, std::function<void()> act);

  // Reads argv[1..argc-1]; false with the first fault in `error`.
  bool Parse(int argc, char** argv, std::string& error) const;

 private:
  struct Switch {
    std::string Name;
    bool TakesValue = false;
    ValueTaker Take;  // with no value, called with ""
  };
  std::vector<Switch> _switches;
};

}  // namespace engine
