// GlobalReset: the reset that runs before every scene load (and when the training overlay quits):
// audio volume 1, time scale 1, the memory caches emptied and the list of reported errors
// cleared, so each distinct error is reported again once in the next scene.
#pragma once

class GlobalReset {
 public:
  static void Run();
};
