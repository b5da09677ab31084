// The maths lessons in the real lumi process, headless, with a saved login against the stand-in
// server: from the home page to the grid, a lesson played and left (its sound stopped, the grid
// shown again). Screenshots of the grid and of a playing lesson go to the build folder's
// page-shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProcessFixture.h"

namespace {

namespace fs = std::filesystem;
const std::string kShots = buildpaths::BinaryDir() + "/page-shots";

// Adds nothing of its own: the server, the data folder and the script helpers come from the base
// fixture.
class LookLookProcess : public startup::ProcessFixture {};

TEST_F(LookLookProcess, OpenALessonPlayItAndLeaveIt) {
  // The folder must be there before the process writes its first shot. The call does no harm when
  // another test has already made it.
  fs::create_directories(kShots);
  // Stored before the process starts, so the script can begin at the home page without any login
  // steps.
  SaveLogin("13655554001");
  // The first card of the grid. Cards are reused from page to page, so this one path shows 数一数 on
  // page 1 and 分一分 on page 2.
  const std::string card = "Canvas/MathClass/Grid/ItemList/VideoItem";
  // The grid is paged forward and back first, then the lesson is opened from its first card. The
  // loading sign must go and the play button stay hidden before the lesson counts as running.
  // After leaving, an empty Source shows that the player let go of the video, and the grid must
  // still be on the page it was left on.
  std::string script = Reach("Canvas/HomePage/TabBar") + "tap Canvas/HomePage/Entries/LookLook\n" +
                       Reach("Canvas/MathClass/Grid/PageBar") +
                       "expect-text Canvas/MathClass/Grid/PageBar/PageText 1/2\n"
                       "expect-text " +
                       card +
                       "/Name 数一数\n"
                       "wait-for " +
                       card +
                       "/Cover 30\nwait 1\n"
                       "shot " +
                       kShots +
                       "/looklook-grid.png\n"
                       "tap Canvas/MathClass/Grid/PageBar/Next\nframes 3\n"
                       "expect-text Canvas/MathClass/Grid/PageBar/PageText 2/2\n"
                       "expect-text " +
                       card +
                       "/Name 分一分\n"
                       "tap Canvas/MathClass/Grid/PageBar/Previous\nframes 3\n"
                       "tap " +
                       card + "\n" +
                       "expect-inactive Canvas/MathClass\nexpect-active Canvas/VideoPanel\n"
                       "wait-for-inactive Canvas/VideoPanel/Loading 30\nwait 2\n"
                       "expect-inactive Canvas/VideoPanel/Play\n"
                       "expect-text Canvas/VideoPanel/Title/Label 数一数\n"
                       "shot " +
                       kShots +
                       "/looklook-lesson.png\n"
                       "tap Canvas/VideoPanel/Back\nframes 2\n"
                       "expect-inactive Canvas/VideoPanel\nexpect-active Canvas/MathClass/Grid\n"
                       "expect-field Canvas/VideoPanel/Video VideoPlayer Source \"\"\n"
                       "expect-text " +
                       card +
                       "/Name 数一数\n"
                       "shot " +
                       kShots +
                       "/looklook-left.png\n"
                       "tap Canvas/MathClass/Back\n" +
                       Reach("Canvas/HomePage/TabBar");
  auto lumi = Lumi();
  int rc = lumi.Run("looklook", script, dataDir);
  // Checked before the pictures, because a script that stopped early leaves later shots unmade and
  // its output tells why.
  ASSERT_EQ(rc, 0) << lumi.Output();
  for (const char* name : {"looklook-grid.png", "looklook-lesson.png", "looklook-left.png"})
    EXPECT_TRUE(fs::exists(kShots + "/" + name)) << name;
  // The path holds the name of the tapped card, so this shows that the right video was fetched. At
  // least one hit is asked for, since a player may request the same file several times.
  EXPECT_GE(server->Hits("/QelShuXue/VideoPlayer/PreschoolClass/ShuXue/KanYiKan/Video/数一数.mp4"),
            1);
}

}  // namespace
