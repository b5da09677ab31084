// The players show their output in the widget on their own object.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/media/GifPlayer.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace engine;

namespace {

// Null stands for both a missing media set and a GIF that fails to load; the caller skips its test
// in either case.
std::shared_ptr<const GifImage> SmallGif() {
  std::string why;
  const auto* media = mediatest::Media(&why);
  if (!media) return nullptr;
  auto r = GifImage::FromFile(media->Gif);
  return r ? r.Value() : nullptr;
}

}  // namespace

// Widgets and players are added first and get a frame to start. The checks come directly after
// SetGif with no step between, so the binding has to happen inside that call.
TEST(WidgetBinding, GifPlayerFeedsARawImageOrAnImage) {
  auto gif = SmallGif();
  if (!gif) GTEST_SKIP() << "no generated GIF (ffmpeg missing)";
  mediatest::EngineRig rig;
  GameObject* rawObject = rig.NewObject("Raw");
  auto* raw = rawObject->AddComponent<RawImage>();
  auto* rawPlayer = rawObject->AddComponent<GifPlayer>();
  GameObject* imageObject = rig.NewObject("Image");
  auto* image = imageObject->AddComponent<Image>();
  auto* imagePlayer = imageObject->AddComponent<GifPlayer>();
  rig.Step();

  rawPlayer->SetGif(gif);
  imagePlayer->SetGif(gif);
  EXPECT_EQ(raw->Tex.Get(), rawPlayer->Output().Get());
  ASSERT_TRUE(image->Sprite);
  // An Image draws through a sprite, so the player's texture is found one level deeper than in a
  // RawImage, and the sprite must span the whole GIF frame.
  EXPECT_EQ(image->Sprite->Tex.Get(), imagePlayer->Output().Get());
  EXPECT_EQ(image->Sprite->Size(), imagePlayer->FrameSize());
}

TEST(WidgetBinding, PreparedVideoShowsInTheRawImage) {
  REQUIRE_MEDIA(media);
  mediatest::EngineRig rig;
  GameObject* screen = rig.NewObject("Screen");
  auto* raw = screen->AddComponent<RawImage>();
  auto* player = screen->AddComponent<VideoPlayer>();
  rig.Step();
  player->SetSource(media->Video);
  // No listener is attached here; the player's own state is polled instead.
  ASSERT_TRUE(rig.StepUntil([&] { return player->IsPrepared(); }));
  ASSERT_TRUE(player->Output());
  EXPECT_EQ(raw->Tex.Get(), player->Output().Get());
  EXPECT_EQ(raw->Tex->Width(), 160);
}
