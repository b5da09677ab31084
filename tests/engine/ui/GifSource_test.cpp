// A built-in GIF named in a scene plays in the raw image on its object.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/media/GifPlayer.h"
#include "engine/reflect/SceneReader.h"
#include "engine/ui/GifSource.h"
#include "engine/ui/RawImage.h"
#include "tests/support/UiTest.h"

using namespace engine;

namespace {

// Loads a small scene whose object has a raw image and a GIF source, and checks that the source
// brings its own player and that the picture moves. Also checks that repeated loads share one
// decoded file and that bad paths fail without leaving a player behind.
class GifSourceTest : public uitest::UiTest {};

TEST_F(GifSourceTest, SceneGifPlaysInTheRawImage) {
  auto report = SceneReader::ReadJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Wait", "rect": {"Size": [96, 96]}, "components": [
        {"type": "RawImage"}, {"type": "GifSource", "Path": "ui/spinner.gif"}]}]}]})"),
                                      "gif.scene.json", ".");
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(report.Errors.empty()) << report.Errors.front();
  // Hands the built objects over to the engine; the report's Built must not be used after this.
  E().LoadSceneNow(std::move(report.Built));
  GameObject* wait = E().Find("Canvas/Wait");
  // The scene lists no player: the source adds it to its own object.
  auto* player = wait->GetComponent<GifPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_GT(player->FrameCount(), 1);
  EXPECT_TRUE(player->IsPlaying());
  // The raw image shows the player's own output texture, so new frames need no further assignment.
  EXPECT_EQ(wait->GetComponent<RawImage>()->Tex.Get(), player->Output().Get());
  int first = player->CurrentFrame();
  Seconds(0.25);
  EXPECT_NE(player->CurrentFrame(), first);
  // The same file decodes once and is shared.
  auto a = GifSource::Load("ui/spinner.gif");
  auto b = GifSource::Load("ui/spinner.gif");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.Value().get(), b.Value().get());
}

TEST_F(GifSourceTest, PathsOutsideTheResourcesAreRefused) {
  EXPECT_FALSE(GifSource::Load("../../etc/passwd"));
  EXPECT_FALSE(GifSource::Load("ui/missing.gif"));
  GameObject* canvas = MakeCanvas();
  GameObject* g = MakeRect("G", canvas);
  auto* src = g->AddComponent<GifSource>();
  src->SetPath("ui/missing.gif");
  // The source component stays on the object, but a failed load adds no player.
  EXPECT_EQ(g->GetComponent<GifPlayer>(), nullptr);
}

}  // namespace
