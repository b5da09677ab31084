// SSSequence: the timed steps of the two sequences of the strabismus test, as data, so that the
// screen test and the head-mounted test run the same plan and a table can check it. Each step
// first sets what it names (views, picture, countdown, lit point), plays its clips, then waits
// Seconds. The head-mounted plan starts with the placing clip and a 12-to-1 countdown in both
// views, then shows only the tested eye's view. The countdown's clips are named apart from the
// step clips ("倒计时12"... against "0", "1"...), so that one name never plays two clips.
#pragma once
#include <optional>
#include <string>
#include <vector>

enum class SSViews { Keep, Both, LeftOnly, RightOnly };

struct SSStep {
  std::vector<std::string> Clips;
  SSViews Views = SSViews::Keep;
  int Picture = -1;            // direction picture to show (-1: keep)
  std::string Countdown;       // countdown sprite to show ("": keep)
  int LitPoint = -1;           // degree point to light (-1: keep)
  std::optional<bool> Points;  // head-mounted: show the points (true) or the picture (false)
  bool TestedEyeOnly = false;  // head-mounted: the step that leaves only the tested eye's view
  float Seconds = 0;
};

struct SSSequence {
  static constexpr const char* READY = "SS_请做好准备";
  static constexpr const char* PLACE_PHONE = "ST_VR请将手机放置";
  static constexpr int COUNTDOWN_FROM = 12;

  struct Timing {
    float ReadyLength = 0;  // length of the ready clip
    float PlaceLength = 0;  // length of the placing clip (head-mounted)
    float EveryDirectionTime = 5;
    float EveryLevelTime = 5;
  };

  // The name of a step clip and of the countdown clip of second t.
  static std::string StepClip(int i) { return std::to_string(i); }
  static std::string CountdownClip(int t) { return "倒计时" + std::to_string(t); }
  // The end clip of a phase for eye 0 (left) or 1 (right); "" for another eye.
  static std::string EndClip(bool direction, int eye, bool headMounted);
  // The views that show only `eye` (0 left, 1 right); Keep for another value.
  static SSViews EyeOnly(int eye);

  // The direction sequence over `pictures` pictures for `eye`.
  static std::vector<SSStep> Direction(int pictures, int eye, bool headMounted, const Timing& t);
  // The degree sequence over the `points` laid-out points for `eye`.
  static std::vector<SSStep> Degree(int points, int eye, bool headMounted, const Timing& t);
};
