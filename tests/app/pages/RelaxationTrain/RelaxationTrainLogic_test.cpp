// The relaxation page's time text, where a seek lands and the course addresses (each name one
// percent-encoded path segment), without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/framework/config/HttpsConfig.h"
#include "app/pages/RelaxationTrain/RelaxationTrainView.h"

namespace {

using View = RelaxationTrainView;

// Runs tables of inputs through static functions of RelaxationTrainView and compares the results
// exactly. The address test points the shared HttpsConfig::ResourceUrl at a sample host and
// restores it at the end.
TEST(RelaxationTrainLogic, TimeTextIsPositionAndLengthAsMinutesAndSeconds) {
  struct Case {
    float Position, Length;
    const char* Text;
  };
  // Fractions are cut, not rounded: 59.99 reads 00:59. Minutes run on past an hour, so 3725
  // seconds is 62 * 60 + 5 and reads 62:05. A negative position reads as zero.
  const Case cases[] = {
      {0, 0, "00:00/00:00"},       {0, 75, "00:00/01:15"},  {12.9f, 75, "00:12/01:15"},
      {59.99f, 60, "00:59/01:00"}, {75, 75, "01:15/01:15"}, {605, 3725, "10:05/62:05"},
      {-3, 20, "00:00/00:20"},
  };
  for (const Case& c : cases) EXPECT_EQ(View::TimeText(c.Position, c.Length), c.Text) << c.Position;
}

TEST(RelaxationTrainLogic, SeeksLandInsideTheClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float Value, Length, Position;
  };
  // A finite value past the end lands on the end, 80 in 75 giving 75, but an infinite one goes to
  // 0. NaN fails every ordered comparison, so limiting by comparisons alone would not reliably
  // catch it. A length that is zero, negative or NaN also gives 0.
  const Case cases[] = {
      {10, 75, 10}, {0, 75, 0},   {75, 75, 75},  {80, 75, 75}, {999, 20.5f, 20.5f}, {-1, 75, 0},
      {nan, 75, 0}, {inf, 75, 0}, {-inf, 75, 0}, {5, 0, 0},    {5, -2, 0},          {5, nan, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(View::SeekPosition(c.Value, c.Length), c.Position) << c.Value << " in " << c.Length;
}

TEST(RelaxationTrainLogic, CourseMediaAddressesEncodeTheNameAsOneSegment) {
  const std::string saved = HttpsConfig::ResourceUrl;
  HttpsConfig::ResourceUrl = "https://content.example/QelShuXue";
  const std::string video = "https://content.example/QelShuXue/VideoPlayer/Relaxation/";
  const std::string audio = "https://content.example/QelShuXue/AudioPlayer/Relaxation/";
  struct Case {
    const char* Course;
    const char* Segment;
  };
  // Letters, digits, hyphen, underscore, dot and tilde stay as they are; other characters are
  // escaped byte by byte, so one Chinese character becomes three escapes.
  const Case cases[] = {
      {"米字操", "%E7%B1%B3%E5%AD%97%E6%93%8D"},
      {"眼保健操", "%E7%9C%BC%E4%BF%9D%E5%81%A5%E6%93%8D"},
      {"Eye-Relax_2.v~1", "Eye-Relax_2.v~1"},
      // A name never leaves its folder, starts a query or a fragment, or adds a blank.
      {"../../Pakvelt/x", "..%2F..%2FPakvelt%2Fx"},
      {"a b?c#d%e", "a%20b%3Fc%23d%25e"},
      {"+&=", "%2B%26%3D"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(View::VideoAddress(c.Course), video + c.Segment + ".mp4") << c.Course;
    EXPECT_EQ(View::AudioAddress(c.Course), audio + c.Segment + ".mp3") << c.Course;
  }
  HttpsConfig::ResourceUrl = saved;
}

}  // namespace
