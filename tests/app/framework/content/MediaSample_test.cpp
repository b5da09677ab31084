// The sample package of tests/app/framework/content/MediaSample as a user gets it: lumi-media makes
// its media, lumi-pack packs the package with its generated files, the stand-in server serves the
// tree, the switch by name downloads and verifies it, and the scene shows the package's own
// picture, sound and text under the shared back button. The served media (a rendered picture, a
// speech clip, videos with a sound track, a text, a zip) answer at their addresses.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>
#include "tests/support/BuildPaths.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>

#include "app/framework/model/scenes/NativeSceneManager.h"
#include "engine/assets/PackageManifest.h"
#include "engine/backend/Backend.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/app/framework/content/ContentFixture.h"

namespace {
using contenttest::ContentFixture;
namespace fs = std::filesystem;

// The folder has two halves: packages is copied into the content folder, and media is the input of
// lumi-media.
const std::string kSample = buildpaths::TestDir() + "/app/framework/content/MediaSample";
// Ends with a slash, so a file name is appended directly. The same string serves as manifest key,
// as path below the package root and as the start of the sprite's name.
const std::string kScenePath = "Native/Nat_0/MediaSample/";

// Each test gets its own content folder and its own served tree, built by running the real tools.
// The scene tests go through SwitchTo, the address tests through Fetch.
class MediaSampleTest : public ContentFixture {
 public:
  void SetUp() override {
    ContentFixture::SetUp();
    // A content folder of the real built-in content plus the sample package and its table entry.
    content = dir / "content";
    // Read before resource_dir is redirected below, because this is the value TearDown puts back.
    std::string real = engine::Application::ResourcePath();
    fs::create_directories(content + "/DataAsset");
    fs::copy(real + "/prefabs", content + "/prefabs", fs::copy_options::recursive);
    fs::copy(kSample + "/packages", content + "/packages", fs::copy_options::recursive);
    // An ordered_json keeps the keys in the order of the file, so the rewritten table differs from
    // the real one only by the added entry and its layout.
    auto table = nlohmann::ordered_json::parse(
        assettest::ReadFile(real + "/DataAsset/NativeSceneConfig.json"));
    // Every inner pair starts with a string, so the json library turns the list into an object and
    // not into an array of arrays. SwitchTo finds the scene by the name given here.
    table["Configs"].push_back({{"ChinaSceneName", "媒体示例"},
                                {"SceneName", "MediaSample"},
                                {"PackageName", "MediaSample"},
                                {"SceneFilePath", "MediaSample/MediaSample.scene.json"},
                                {"SubcontractingName", "Nat_0"},
                                {"type", "Native"},
                                {"IsPlayGameMusic", false},
                                {"IsHandleIn", false},
                                {"IsLandscapeLeft", false}});
    assettest::WriteFile(content + "/DataAsset/NativeSceneConfig.json", table.dump(2));
    _resourcesBefore = real;
    engine::Settings::Instance().Set("resource_dir", content);

    // Has to run before the second lumi-pack call, which reads dir / "media/package". The served
    // files go straight into the tree that the packages are packed into. When this assert fails,
    // gtest skips the test body but still runs TearDown.
    ASSERT_EQ(assettest::RunProgram({buildpaths::BinaryDir() + "/tools/lumi-media/lumi-media", "--media",
                                     kSample + "/media", "--package-out", dir / "media/package",
                                     "--served-out", dir / "tree", "--cache", dir / "media/cache",
                                     "--quiet"}),
              0)
        << "lumi-media failed";
    // Packs the real content with the media from the build folder. The sample is not part of that
    // content, so it needs the second run below, which writes into the same tree.
    ASSERT_EQ(assettest::RunProgram({buildpaths::BinaryDir() + "/tools/lumi-pack/lumi-pack", "--content",
                                     real, "--out", dir / "tree", "--media",
                                     buildpaths::BinaryDir() + "/media/package", "--quiet"}),
              0);
    // Takes the extended content folder and is limited to MediaSample, with the media generated a
    // moment ago for this test.
    ASSERT_EQ(assettest::RunProgram({buildpaths::BinaryDir() + "/tools/lumi-pack/lumi-pack", "--content",
                                     content, "--out", dir / "tree", "--media",
                                     dir / "media/package", "--package", "MediaSample", "--quiet"}),
              0);
  }
  void TearDown() override {
    // Settings is a process-wide instance, so a value left behind would point later tests at this
    // test's content folder.
    engine::Settings::Instance().Set("resource_dir", _resourcesBefore);
    ContentFixture::TearDown();
  }
  // A failed assert in here leaves only this helper, not the calling test, so callers check the
  // resulting state themselves.
  void SwitchTo(const std::string& scene) {
    switcher->UpdatePackage(scene);
    ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60)) << "switch to " << scene;
    Step();
  }
  // Returns an empty string when there is no answer or the status is not 200. In that case type
  // keeps its earlier value, so a type alone does not prove that a fetch worked; look at the body
  // too.
  std::string Fetch(const std::string& address, std::string* type = nullptr) {
    auto r = server->Client()->Get(address);
    if (!r || r->status != 200) return "";
    if (type) *type = r->get_header_value("Content-Type");
    return r->body;
  }

  std::string content;

 private:
  std::string _resourcesBefore;
};

// The streams of a media file as "video:h264" / "audio:aac", and its length.
struct Streams {
  // In the order of the streams in the container, which the tests compare as well.
  std::vector<std::string> Kinds;
  double Seconds = 0;
};
// A file that can't be opened gives no kinds and a length of 0, so the caller's comparison fails
// without a separate error path. avformat_open_input frees the context itself on failure, which is
// why the early return closes nothing.
Streams Probe(const std::string& file) {
  Streams s;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, file.c_str(), nullptr, nullptr) != 0) return s;
  // Reads some packets to fill in codec details that the header may lack. On failure the result
  // stays empty, but the context is still closed below.
  if (avformat_find_stream_info(ctx, nullptr) >= 0) {
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
      const AVCodecParameters* p = ctx->streams[i]->codecpar;
      std::string kind = p->codec_type == AVMEDIA_TYPE_VIDEO   ? "video:"
                         : p->codec_type == AVMEDIA_TYPE_AUDIO ? "audio:"
                                                               : "other:";
      s.Kinds.push_back(kind + avcodec_get_name(p->codec_id));
    }
    // The duration is counted in units of 1/AV_TIME_BASE second, so 2000000 becomes 2.0. An
    // unknown duration is a negative marker value and ends up as 0.
    s.Seconds = ctx->duration > 0 ? static_cast<double>(ctx->duration) / AV_TIME_BASE : 0;
  }
  avformat_close_input(&ctx);
  return s;
}

}  // namespace

TEST_F(MediaSampleTest, ThePackageSceneShowsItsOwnPictureSoundAndTextUnderTheSharedBackButton) {
  SwitchTo("MediaSample");
  ASSERT_TRUE(errors.empty()) << errors.front();
  engine::ResourcePackage* package = engine::PackageSystem::TryGetPackage("MediaSample");
  ASSERT_NE(package, nullptr);
  const std::string root = package->PackageRoot();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  ASSERT_EQ(root.rfind(CacheFolder("MediaSample"), 0), 0u) << "played from the download cache";

  // The recipe's package outputs are files of the package: in its manifest, downloaded, verified.
  auto manifest = package->ActiveManifest();
  for (const char* generated : {"Pictures/badge.png", "Sounds/right.mp3"}) {
    SCOPED_TRACE(generated);
    const engine::ManifestFile* f = manifest->Find(kScenePath + generated);
    ASSERT_NE(f, nullptr);
    // file_size throws when the file is missing, so this checks both that the file was downloaded
    // and that its size agrees with the manifest.
    EXPECT_EQ(fs::file_size(root + "/" + kScenePath + generated), f->Size);
  }

  auto* star = engine.Find("Canvas/Star")->GetComponent<engine::Image>();
  ASSERT_TRUE(star->Sprite);
  EXPECT_EQ(star->Sprite->Size(), engine::Vec2(240, 240));
  EXPECT_EQ(star->Sprite->Name, kScenePath + "Pictures/star.png");
  auto* sound = engine.Find("Canvas/Star")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(sound->Clip());
  // Accepts 0.34 to 0.46 seconds.
  EXPECT_NEAR(sound->Clip()->Length(), 0.4, 0.06);
  // Compared with the source file, so the text must come through packing, download and loading
  // unchanged.
  EXPECT_EQ(
      engine.Find("Canvas/Note")->GetComponent<engine::Text>()->Value,
      assettest::ReadFile(kSample + "/packages/MediaSample/" + kScenePath + "Texts/note.txt"));
  // The back button is the shared prefab, placed with the page's own handler.
  engine::GameObject* back = engine.Find("Canvas/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_NE(engine.Find("Canvas/Back/Arrow"), nullptr);
  EXPECT_EQ(back->Rect.SizeDelta, engine::Vec2(120, 120));

  auto backend = engine::Backend::CreateHeadless();
  ASSERT_TRUE(backend) << backend.ErrorText();
  backend.Value()->Install(engine);
  // Runs a frame with the backend installed before the screenshot is taken.
  Step();
  fs::create_directories(buildpaths::BinaryDir() + "/shots");
  std::string shot = buildpaths::BinaryDir() + "/shots/MediaSample.png";
  ASSERT_TRUE(backend.Value()->Screenshot(shot)) << shot;
  // Loading the file again proves that it is a readable picture; its pixels are not compared with
  // anything.
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr);
  SDL_FreeSurface(png);

  // Goes through the button's own handler. If no switch were started, the wait would end at once
  // and the LastScene check would catch it.
  back->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(RunUntil([&] { return !switcher->IsSwitching(); }, 60));
  Step();
  EXPECT_EQ(switcher->LastScene(), "HomePage");
  EXPECT_NE(engine.ActiveScene()->Source().find("HomePage.scene.json"), std::string::npos);
}

TEST_F(MediaSampleTest, GeneratedMediaAnswerAtTheirAddresses) {
  std::string type;
  std::string picture = Fetch("/QelShuXue/Picture/MediaSample/star.png", &type);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(type, "image/png");
  // The stream reads straight from picture's memory, which therefore has to outlive the call. The
  // final 1 lets IMG_Load_RW close the stream, even when loading fails.
  SDL_Surface* s =
      IMG_Load_RW(SDL_RWFromConstMem(picture.data(), static_cast<int>(picture.size())), 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 120) << "the recipe's width";
  EXPECT_EQ(s->h, 120) << "the picture's own aspect";
  SDL_FreeSurface(s);

  std::string speech = Fetch("/QelShuXue/Audio/MediaSample/hello.mp3", &type);
  EXPECT_EQ(type, "audio/mpeg");
  auto clip = engine::AudioClip::FromEncoded(reinterpret_cast<const uint8_t*>(speech.data()),
                                             speech.size());
  ASSERT_TRUE(clip) << clip.ErrorText();
  EXPECT_GT(clip.Value()->Length(), 1.0) << "a sentence of speech";

  struct Case {
    std::string address;
    double seconds;
  } videos[] = {{"/QelShuXue/Video/MediaSample/intro.mp4", 2},
                {"/QelShuXue/Video/MediaSample/sync.mp4", 3}};
  for (const auto& v : videos) {
    SCOPED_TRACE(v.address);
    std::string bytes = Fetch(v.address, &type);
    EXPECT_EQ(type, "video/mp4");
    // Both videos use the same file name. That works because Probe closes the file before the next
    // round overwrites it.
    std::string file = dir / "fetched.mp4";
    assettest::WriteFile(file, bytes);
    Streams streams = Probe(file);
    // Compares the whole list: exactly two streams, with the picture before the sound.
    EXPECT_EQ(streams.Kinds, (std::vector<std::string>{"video:h264", "audio:aac"}));
    // The tolerance allows 1.85 to 2.15 seconds for the first video and 2.85 to 3.15 for the
    // second.
    EXPECT_NEAR(streams.Seconds, v.seconds, 0.15);
  }

  EXPECT_EQ(Fetch("/QelShuXue/TextData/MediaSample/privacy.txt"),
            assettest::ReadFile(kSample + "/media/MediaSample/privacy.txt"));
  std::string zipBytes = Fetch("/QelShuXue/AssetPak/MediaSample.zip");
  // zip_open takes a path, so the fetched bytes are written to disk first.
  assettest::WriteFile(dir / "fetched.zip", zipBytes);
  int error = 0;
  zip_t* z = zip_open((dir / "fetched.zip").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  std::vector<std::string> names;
  // The returned name belongs to the archive and is gone after zip_close, so it is copied into a
  // string here. Entries come in archive order, which the comparison below also fixes.
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
    names.push_back(zip_get_name(z, i, 0));
  zip_close(z);
  EXPECT_EQ(names, (std::vector<std::string>{"star.png", "ding.wav"}));
}
