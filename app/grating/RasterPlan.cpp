/*
 * Turns a grating's name, motion number and speed into a display plan by trying picture switch,
 * then straight scrolling, then rotation, and stopping at the first that fits. The steps share one
 * working name and one plan: a grade prefix cut during the scrolling step stays cut for the
 * rotation step, so their order matters. Picture switch and rotation can both end in the same
 * picture-choosing step, which asks the caller's lookup for glow-ball pictures and otherwise
 * builds names from the base.
 */
#include "app/grating/RasterPlan.h"

#include <cmath>

#include "engine/core/Log.h"

namespace {

constexpr const char* kGlowBall = "outerglowball";

bool StartsWith(const std::string& s, const std::string& prefix) {
  // A text shorter than the prefix compares unequal, so a following substr(prefix.size()) cannot
  // start past the end.
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The steps of a set-up, in the order the display tries them.
class Planner {
 public:
  Planner(const std::string& name, int type, float speed, const RasterPlan::GlowBallLookup& glow)
      : _name(name), _type(type), _speed(speed), _glow(glow) {}

  RasterPlan Run() {
    // IsUDLR has to run even for a rotating grating, because it cuts the grade. Motions 6 to 8
    // without a switch prefix fit no step and leave Rect at NoRect.
    if (!IsSwitch() && !IsUDLR()) IsForwardReverse();
    _plan.TextureName = _name;
    return _plan;
  }

 private:
  // A picture-switch prefix, whatever the motion: rect 2.
  bool IsSwitch() {
    struct Kind {
      const char* Prefix;
      bool Breathing;
      float Rate;
    };
    // A breathing cycle is 300 units long, so rate 10 takes 30 seconds and rate 20 takes 15. The
    // -1 is not used, as that kind does not breathe.
    static const Kind kinds[] = {{"pictureswitch_easy_", false, -1},
                                 {"pictureswitch_general_", true, 10},
                                 {"pictureswitch_different_", true, 20}};
    // Matching ignores ASCII case and the base comes from the lowered copy, while _name keeps its
    // case and prefix: PictureSwitch_General_RedAndWhite gives the base redandwhite.
    std::string lower = LowerAscii(_name);
    for (const Kind& k : kinds) {
      std::string prefix = k.Prefix;
      if (!StartsWith(lower, prefix)) continue;
      _plan.Rect = RasterPlan::SwitchRect;
      _plan.Breathing = k.Breathing;
      if (k.Breathing)
        _plan.BreathingRate = k.Rate;
      else
        _plan.Scale = 100;
      PlayPictureSwitch(lower.substr(prefix.size()));
      return true;
    }
    return false;
  }

  void IsGrade() {
    struct Grade {
      const char* Prefix;
      float Scale;
    };
    static const Grade grades[] = {
        {"minuteness_", 20}, {"blockette_", 40}, {"crude_", 80}, {"coarse_", 100}};
    _plan.Scale = 60;
    // The table is walked once without stopping, so a later grade can be cut too and its scale
    // wins: minuteness_coarse_x becomes x at 100, but coarse_minuteness_x becomes minuteness_x at
    // 100.
    for (const Grade& g : grades) {
      std::string prefix = g.Prefix;
      if (!StartsWith(_name, prefix)) continue;
      _name = _name.substr(prefix.size());
      _plan.Scale = g.Scale;
    }
  }

  bool IsUDLR() {
    IsGrade();
    if (_type < 0 || _type > static_cast<int>(SportsType::Right)) return false;
    _plan.Rect = RasterPlan::ScrollRect;
    _plan.Moving = true;
    _plan.Pictures = {_name};
    return true;
  }

  bool IsForwardReverse() {
    if (_type != static_cast<int>(SportsType::Clockwise) &&
        _type != static_cast<int>(SportsType::InverseTime))
      return false;
    _plan.Rect = RasterPlan::RotateRect;
    _plan.Moving = true;
    const std::string prefix = "rotationswitch_";
    // Case counts here, and the grade is already gone: crude_rotationswitch_a matches, and the 100
    // below replaces the grade's 80.
    if (StartsWith(_name, prefix)) {
      _plan.Breathing = false;
      _plan.Scale = 100;
      PlayPictureSwitch(_name.substr(prefix.size()));
    } else {
      _plan.Pictures = {_name};
      PlayAnimation("RotationSwitch");
    }
    return true;
  }

  // Child 0 the base; the switch pictures from the glow-ball set named by the base, or, without a
  // usable set, the base's own switch names.
  void PlayPictureSwitch(const std::string& base) {
    bool three = RasterPlan::IsThreePicture(base);
    size_t needed = three ? 2 : 1;
    std::vector<std::string> switches;
    if (Contains(base, kGlowBall)) {
      auto set = _glow ? _glow(base) : std::nullopt;
      // A longer set gives only its first pictures; a shorter one is refused whole, so base and
      // set names are not mixed.
      if (set && set->RasterNames.size() >= needed)
        switches.assign(set->RasterNames.begin(),
                        set->RasterNames.begin() + static_cast<std::ptrdiff_t>(needed));
      else
        engine::Log::Warning("glow-ball set " + base +
                             (set ? " has too few pictures" : " is missing") +
                             "; the switch uses the base's own switch pictures");
    }
    if (switches.empty()) {
      if (three)
        switches = {base + "_switch1", base + "_switch2"};
      else
        switches = {base + "_switch"};
    }
    // Position is meaning: picture i goes to child i of the rect, so the base must come first.
    _plan.Pictures = {base};
    _plan.Pictures.insert(_plan.Pictures.end(), switches.begin(), switches.end());
    PlayAnimation(three ? "PictureSwitchAnimations" : "PictureSwitchAnimation");
  }

  void PlayAnimation(const std::string& state) {
    _plan.State = state;
    _plan.AnimationRate = RasterPlan::AnimationRateFor(_speed);
  }

  std::string _name;
  int _type;
  float _speed;
  // Borrowed, so the lookup must outlive the planner; Make builds and runs it in one expression.
  const RasterPlan::GlowBallLookup& _glow;
  RasterPlan _plan;
};

}  // namespace

RasterPlan RasterPlan::Make(const std::string& textureName, int type, float speed,
                            const GlowBallLookup& glowBalls) {
  return Planner(textureName, type, speed, glowBalls).Run();
}

float RasterPlan::AnimationRateFor(float speed) {
  // Speeds up to 5 are taken as the rate itself; above that only 250 and 400 have rates of their
  // own.
  if (speed <= 5) return speed;
  if (speed == 250) return 1;
  if (speed == 400) return 2;
  return 0.1f;
}

float RasterPlan::BreathingScale(double seconds, float rate) {
  double t = seconds * rate;
  // Floor keeps r from 0 up to 300 even for a negative t. At 20 seconds and rate 10, r is 200 and
  // the scale 170 - 50 = 120.
  double r = t - 300.0 * std::floor(t / 300.0);
  return static_cast<float>(170.0 - std::fabs(r - 150.0));
}

bool RasterPlan::IsThreePicture(const std::string& base) {
  static const char* const words[] = {"redandwhiteandgreen", "redandwhiteandblack",
                                      "redandwhiteandblue", "redandblueandwhite",
                                      "redandblackandwhite"};
  for (const char* w : words)
    if (Contains(base, w)) return true;
  return false;
}

bool RasterPlan::ScrollNeedsReset(float minX, float minY, float maxX, float maxY, float width,
                                  float height) {
  // With a zero width or height this is true for any offsets, so the caller must check the size
  // first.
  return std::fabs(minY) >= 3 * height || std::fabs(minX) >= 3 * width ||
         std::fabs(maxY) >= 3 * height || std::fabs(maxX) >= 3 * width;
}
