// GIF decoding (composition with disposal and transparency, delays) and the GIF player.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/GifImage.h"
#include "engine/media/GifPlayer.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;

namespace {

// Index 0 is plain black in the colour table. It becomes transparent only in a frame whose control
// block names it, which is what passing T as the last field of a FrameSpec does.
constexpr int T = 0, R = 1, G = 2, B = 3;  // palette: transparent slot, red, green, blue

// One frame to encode. The indices are palette numbers row by row, so there must be width * height
// of them, and the rectangle has to lie inside the 4x4 screen.
struct FrameSpec {
  int left, top, width, height;
  std::vector<uint8_t> indices;
  int delay;  // hundredths of a second
  int disposal;
  int transparent;  // palette index or NO_TRANSPARENT_COLOR
};

// giflib calls this with each piece of output. UserData is the vector given to EGifOpen, and a
// return value other than length would count as a write error.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Encodes a 4x4 GIF with giflib from frame descriptions.
std::vector<uint8_t> EncodeGif(const std::vector<FrameSpec>& frames) {
  std::vector<uint8_t> bytes;
  int err = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToVector, &err);
  EXPECT_NE(gif, nullptr);
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  gif->SWidth = 4;
  gif->SHeight = 4;
  gif->SColorResolution = 8;
  gif->SBackGroundColor = 0;
  gif->SColorMap = GifMakeMapObject(4, colors);
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameSpec& f = frames[i];
    // The new image is appended to the GIF's list, so its index is i, which the control block call
    // below relies on.
    SavedImage* img = GifMakeSavedImage(gif, nullptr);
    img->ImageDesc.Left = f.left;
    img->ImageDesc.Top = f.top;
    img->ImageDesc.Width = f.width;
    img->ImageDesc.Height = f.height;
    // giflib handles raster buffers with the C allocator, so this one comes from malloc rather
    // than new.
    img->RasterBits = static_cast<GifByteType*>(std::malloc(f.indices.size()));
    std::memcpy(img->RasterBits, f.indices.data(), f.indices.size());
    // The order is disposal, wait for user input, delay, transparent index.
    GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
    EGifGCBToSavedExtension(&gcb, gif, static_cast<int>(i));
  }
  // Writes the whole GIF through WriteToVector and closes the handle, so gif must not be used
  // afterwards; bytes is complete from here on.
  EXPECT_EQ(EGifSpew(gif), GIF_OK);
  return bytes;
}

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
constexpr Rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR{0, 0, 0, 0};

// Reads one pixel of a picture 4 pixels wide with 4 bytes each: (1,2) starts at byte (2 * 4 + 1) *
// 4 = 36. Other widths would give wrong pixels.
Rgba At(const std::vector<uint8_t>& rgba, int x, int y) {
  const uint8_t* p = &rgba[(y * 4 + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Frame 0 all red; frame 1 a 2x2 patch at (1,1) with one transparent pixel, cleared to the
// background afterwards; frame 2 a blue dot at (0,0).
std::vector<uint8_t> BackgroundDisposalGif() {
  return EncodeGif({
      {0, 0, 4, 4, std::vector<uint8_t>(16, R), 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
      {1, 1, 2, 2, {G, T, G, G}, 20, DISPOSE_BACKGROUND, T},
      {0, 0, 1, 1, {B}, 50, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
  });
}

// A failed decode is recorded as a test failure and gives null, so callers still have to check the
// pointer before using it.
std::shared_ptr<const GifImage> Decode(const std::vector<uint8_t>& bytes) {
  auto r = GifImage::Decode(bytes.data(), bytes.size(), "test");
  EXPECT_TRUE(r) << (r ? "" : r.ErrorText());
  return r ? r.Value() : nullptr;
}

}  // namespace

// Each decoded frame is a full 4x4 picture, not just its patch, so pixels outside a patch must
// carry over from the frame before. Delays of 10, 20 and 50 hundredths become 0.1, 0.2 and 0.5 s.
TEST(GifDecode, ComposesFramesWithTransparencyAndBackgroundDisposal) {
  auto gif = Decode(BackgroundDisposalGif());
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->FrameCount(), 3);
  EXPECT_EQ(gif->Width(), 4);
  EXPECT_EQ(gif->Height(), 4);
  const auto& f = gif->Frames();
  EXPECT_FLOAT_EQ(f[0].Delay, 0.1f);
  EXPECT_FLOAT_EQ(f[1].Delay, 0.2f);
  EXPECT_FLOAT_EQ(f[2].Delay, 0.5f);
  EXPECT_FLOAT_EQ(gif->Duration(), 0.8f);

  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(f[0].Rgba, x, y), RED) << x << "," << y;

  EXPECT_EQ(At(f[1].Rgba, 1, 1), GREEN);
  EXPECT_EQ(At(f[1].Rgba, 2, 1), RED) << "a transparent pixel shows the frame below";
  EXPECT_EQ(At(f[1].Rgba, 1, 2), GREEN);
  EXPECT_EQ(At(f[1].Rgba, 2, 2), GREEN);
  EXPECT_EQ(At(f[1].Rgba, 0, 0), RED);

  EXPECT_EQ(At(f[2].Rgba, 0, 0), BLUE);
  // Disposal takes effect after a frame was shown, so the clearing shows up in frame 2. It covers
  // the whole 2x2 rectangle, even (2,1), where frame 1 itself drew nothing.
  for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
    EXPECT_EQ(At(f[2].Rgba, x, y), CLEAR) << "frame 1's area is cleared: " << x << "," << y;
  EXPECT_EQ(At(f[2].Rgba, 3, 3), RED);
}

// Frame 1 puts a green dot over red and asks for the earlier picture to be restored. Frame 2 must
// therefore show red at (3,3), where background disposal would have left it clear.
TEST(GifDecode, RestoreToPreviousAndDefaultDelay) {
  auto gif = Decode(EncodeGif({
      {0, 0, 4, 4, std::vector<uint8_t>(16, R), 5, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
      {3, 3, 1, 1, {G}, 5, DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR},
      {0, 0, 1, 1, {B}, 0, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
  }));
  ASSERT_TRUE(gif);
  const auto& f = gif->Frames();
  EXPECT_EQ(At(f[1].Rgba, 3, 3), GREEN);
  EXPECT_EQ(At(f[2].Rgba, 3, 3), RED) << "restored to what was there before frame 1";
  EXPECT_EQ(At(f[2].Rgba, 0, 0), BLUE);
  EXPECT_FLOAT_EQ(f[0].Delay, 0.05f);
  EXPECT_FLOAT_EQ(f[2].Delay, 0.1f) << "a zero delay plays as 100 ms";
}

TEST(GifDecode, FrameAtWrapsOverOnePass) {
  auto gif = Decode(BackgroundDisposalGif());
  ASSERT_TRUE(gif);
  // The frames change at 0.1 and 0.3 s and the pass ends at 0.8 s. So 0.85 wraps to 0.05 in frame
  // 0, and 1.0 wraps to 0.2 in frame 1.
  const std::vector<std::pair<double, int>> table = {{0.0, 0},  {0.05, 0}, {0.15, 1}, {0.29, 1},
                                                     {0.31, 2}, {0.79, 2}, {0.85, 0}, {1.0, 1}};
  for (auto [t, frame] : table) EXPECT_EQ(gif->FrameAt(t), frame) << t;
}

TEST(GifDecode, BadBytesGiveErrors) {
  auto good = BackgroundDisposalGif();
  // The first 13 bytes are the GIF signature and the screen descriptor, which promises a colour
  // table that then does not follow. The last case breaks off halfway through the data.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"not a gif", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 13)},
      {"cut in a frame", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
  };
  for (auto& [name, bytes] : cases) {
    auto r = GifImage::Decode(bytes.data(), bytes.size(), name);
    ASSERT_FALSE(r) << name;
    EXPECT_NE(r.ErrorText().find(name), std::string::npos) << r.ErrorText();
  }
  EXPECT_FALSE(GifImage::FromFile("/nonexistent/x.gif"));
}

TEST(GifDecode, FfmpegGifHasItsFramesAllOpaque) {
  REQUIRE_MEDIA(media);
  auto r = GifImage::FromFile(media->Gif);
  ASSERT_TRUE(r) << r.ErrorText();
  auto gif = r.Value();
  EXPECT_EQ(gif->Width(), 32);
  EXPECT_EQ(gif->Height(), 24);
  ASSERT_EQ(gif->FrameCount(), 3);
  for (auto& f : gif->Frames()) {
    EXPECT_NEAR(f.Delay, 0.1f, 1e-6);
    // Starts at byte 3 and goes on in steps of 4, which visits just the alpha values.
    for (size_t i = 3; i < f.Rgba.size(); i += 4) ASSERT_EQ(f.Rgba[i], 255) << "pixel " << i / 4;
  }
  EXPECT_NE(gif->Frames()[0].Rgba, gif->Frames()[2].Rgba) << "the pattern moves";
}

// Holds a player in a running engine and counts its FrameChanged calls. The handler is set before
// a test gives the player its GIF, so the first shown frame is counted too.
class GifPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gif = Decode(BackgroundDisposalGif());
    ASSERT_TRUE(gif);
    player = rig.NewObject("Gif")->AddComponent<GifPlayer>();
    player->FrameChanged = [this](GifPlayer&) { ++changes; };
    rig.Step();
  }
  void TearDown() override { Time::SetTimeScale(1); }

  // Steps until `seconds` of frame time passed since the GIF was set.
  void StepTo(double seconds) {
    // The margin of half a frame keeps rounding errors from adding a step: StepTo(0.05) runs
    // exactly 3 frames. Elapsed is not reset, so targets within one test are absolute and have to
    // grow.
    while (elapsed + 1.0 / 120 < seconds) {
      rig.Step();
      elapsed += 1.0 / 60;
    }
  }
  Rgba OutputAt(int x, int y) {
    Texture* t = player->Output().Get();
    // 64 bytes are the 4 * 4 pixels of 4 bytes that the test GIF has. The output texture must
    // exist, since its pointer is used unchecked.
    return At(std::vector<uint8_t>(t->Pixels(), t->Pixels() + 64), x, y);
  }

  mediatest::EngineRig rig;
  std::shared_ptr<const GifImage> gif;
  GifPlayer* player = nullptr;
  int changes = 0;
  double elapsed = 0;
};

TEST_F(GifPlayerTest, PlaysFramesIntoItsTextureByTheirDelays) {
  player->SetGif(gif);
  ASSERT_TRUE(player->Output());
  EXPECT_EQ(player->FrameSize(), Vec2(4, 4));
  EXPECT_EQ(player->Output()->Width(), 4);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_EQ(OutputAt(1, 1), RED);

  StepTo(0.05);
  EXPECT_EQ(player->CurrentFrame(), 0);
  StepTo(0.15);
  EXPECT_EQ(player->CurrentFrame(), 1);
  EXPECT_EQ(OutputAt(1, 1), GREEN);
  StepTo(0.4);
  EXPECT_EQ(player->CurrentFrame(), 2);
  EXPECT_EQ(OutputAt(0, 0), BLUE);
  StepTo(0.85);
  EXPECT_EQ(player->CurrentFrame(), 0) << "loops after 0.8 s";
  // The four shown frames are 0, 1, 2 and then 0 again after the wrap.
  EXPECT_EQ(changes, 4) << "one callback per shown frame, the first one included";
}

TEST_F(GifPlayerTest, SpeedStopAndTimeScale) {
  player->Speed = 0.5f;
  player->SetGif(gif);
  StepTo(0.15);
  EXPECT_EQ(player->CurrentFrame(), 0) << "at half speed 0.15 s is 0.075 s of the GIF";
  // 0.3 s at half speed is 0.15 s of the GIF, which lies in frame 1 (0.1 to 0.3 s).
  StepTo(0.3);
  EXPECT_EQ(player->CurrentFrame(), 1);

  // Stop rewinds and also redraws frame 0 into the texture at once, without waiting for a step.
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_EQ(OutputAt(1, 1), RED);
  StepTo(0.6);
  EXPECT_EQ(player->CurrentFrame(), 0);

  player->Speed = 1;
  player->Play();
  Time::SetTimeScale(0);
  StepTo(0.9);
  EXPECT_EQ(player->CurrentFrame(), 0) << "scaled time stands still";
  // The position is still 0 here, because scaled time stood still. The 0.15 s up to 1.05 now count
  // as unscaled time and lead into frame 1.
  player->UnscaledTime = true;
  StepTo(1.05);
  EXPECT_EQ(player->CurrentFrame(), 1);
}

TEST_F(GifPlayerTest, OutputDestroyedElsewhereAndPlayerDestroyed) {
  player->SetGif(gif);
  // The player's handle must notice that its texture was destroyed by someone else and turn false
  // rather than dangle.
  Texture::Destroy(player->Output().Get());
  EXPECT_FALSE(player->Output());
  StepTo(0.4);
  EXPECT_EQ(player->CurrentFrame(), 2) << "the player goes on without a texture";

  player->SetGif(gif);
  ASSERT_TRUE(player->Output()) << "a new GIF gets a new texture";
  Handle<Texture> out = player->Output();
  // Counted after the new texture was made, so the one texture missing at the end is the player's
  // own.
  const size_t live = Texture::LiveCount();
  Engine::Destroy(player->Owner());
  // The destroyed player gives up its texture by the end of the next frame, so one step runs
  // before the checks.
  rig.Step();
  EXPECT_FALSE(out);
  EXPECT_EQ(Texture::LiveCount(), live - 1);
}
