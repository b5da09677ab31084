// Clipboard: the desktop's clipboard for text fields (copy, cut, paste). With a window open it is
// the system clipboard through SDL; headless runs keep one text in the process, so tests and
// scripts can paste what they copied.
#pragma once
#include <string>

namespace engine {

class Clipboard {
 public:
  // The clipboard's text ("" when it holds none).
  static std::string GetText();
  static void SetText(const std::string& utf8);
  // Forgets the in-process text (tests).
  static void Reset();

 private:
  static inline std::string _local;
};

}  // namespace engine
