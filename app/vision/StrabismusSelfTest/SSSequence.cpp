/*
 * Builds the plans as plain lists and plays nothing itself. Both plans have the same order: the
 * countdown when head-mounted, a ready step, then one step per picture or point. A field left at
 * its default keeps what is on the screen, so a step depends on those before it.
 */
#include "app/vision/StrabismusSelfTest/SSSequence.h"

namespace {

void AddCountdown(std::vector<SSStep>& steps, const SSSequence::Timing& t) {
  SSStep place;
  place.Views = SSViews::Both;
  place.Clips = {SSSequence::PLACE_PHONE};
  place.Countdown = "start";
  place.Points = false;
  place.Seconds = t.PlaceLength;
  steps.push_back(place);
  // The ticks leave Views and Points alone and rely on the placing step, which has set both views
  // and hidden the points.
  for (int s = SSSequence::COUNTDOWN_FROM; s >= 1; --s) {
    SSStep tick;
    tick.Clips = {SSSequence::CountdownClip(s)};
    tick.Countdown = std::to_string(s);
    tick.Seconds = 1;
    steps.push_back(tick);
  }
}

}  // namespace

std::string SSSequence::EndClip(bool direction, int eye, bool headMounted) {
  if (eye != 0 && eye != 1) return "";
  std::string name =
      std::string(eye == 1 ? "右眼" : "左眼") + (direction ? "斜视方向结束" : "斜视程度结束");
  return headMounted ? name + "VR" : name;
}

SSViews SSSequence::EyeOnly(int eye) {
  if (eye == 1) return SSViews::RightOnly;
  if (eye == 0) return SSViews::LeftOnly;
  return SSViews::Keep;
}

std::vector<SSStep> SSSequence::Direction(int pictures, int eye, bool headMounted,
                                          const Timing& t) {
  std::vector<SSStep> steps;
  if (headMounted) AddCountdown(steps, t);
  SSStep ready;
  ready.Clips = {READY};
  ready.Picture = 0;
  ready.Seconds = t.ReadyLength;
  if (headMounted) {
    ready.Views = EyeOnly(eye);
    ready.TestedEyeOnly = true;
  }
  steps.push_back(ready);
  // Picture 0 is set again here, now with its own clip. Three pictures give 4 steps on the screen
  // and 13 + 4 = 17 when head-mounted.
  for (int i = 0; i < pictures; ++i) {
    SSStep step;
    step.Clips = {StepClip(i)};
    step.Picture = i;
    step.Seconds = t.EveryDirectionTime;
    steps.push_back(step);
  }
  return steps;
}

std::vector<SSStep> SSSequence::Degree(int points, int eye, bool headMounted, const Timing& t) {
  std::vector<SSStep> steps;
  if (headMounted) AddCountdown(steps, t);
  SSStep ready;
  ready.Clips = {READY};
  ready.LitPoint = 0;
  ready.Seconds = t.ReadyLength;
  if (headMounted) {
    // Lighting point 0 plays its step clip too, with the ready clip.
    ready.Clips.push_back(StepClip(0));
    ready.Views = EyeOnly(eye);
    ready.TestedEyeOnly = true;
    ready.Points = true;
  }
  steps.push_back(ready);
  // Only waits, so point 0 stays lit for one more EveryLevelTime before the loop names it again.
  SSStep hold;
  hold.Seconds = t.EveryLevelTime;
  steps.push_back(hold);
  for (int i = 0; i < points; ++i) {
    SSStep step;
    step.Clips = {StepClip(i)};
    step.LitPoint = i;
    step.Seconds = t.EveryLevelTime;
    steps.push_back(step);
  }
  return steps;
}
