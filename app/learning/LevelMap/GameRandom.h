// GameRandom: the random source the practice games draw from. Whole-number ranges include both
// ends and real ranges are closed; a range given high end first is drawn as if its ends were
// swapped, so no caller can fall into an undefined draw. The games take the source as an
// interface so that tests can replay exact draws; Default() is the process-wide engine generator.
#pragma once

class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  // Whole number from lo to hi, both included.
  virtual int Range(int lo, int hi) = 0;
  // Real number from lo to hi, both included.
  virtual float RangeReal(float lo, float hi) = 0;
};

class GameRandom {
 public:
  // The engine's generator (seeded by the app's --seed switch when it is given).
  static IRandomSource& Default();
  // Replaces the source the games use (nullptr: back to Default()); for tests.
  static void Use(IRandomSource* source);
  static IRandomSource& Current();
};
