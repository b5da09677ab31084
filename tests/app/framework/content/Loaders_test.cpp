// The media loaders against the stand-in server, counting its hits: memory, then the file cache,
// then the network; names that cannot be cache files; failures that never become cache files;
// broken cache files fetched again; loaders destroyed while their request is in flight.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/model/cache/BundleManager.h"
#include "app/framework/model/cache/TextureDataManager.h"
#include "app/framework/model/common/LoadAudioUrl.h"
#include "app/framework/model/common/LoadBundleUrl.h"
#include "app/framework/model/common/LoadGifUrl.h"
#include "app/framework/model/common/LoadTextureUrl.h"
#include "app/framework/model/common/LoadTxtUrl.h"
#include "app/framework/model/common/LoadVideoUrl.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/app/framework/content/ContentFixture.h"

namespace {
namespace fs = std::filesystem;
using contenttest::ContentFixture;
using P = PathStatic::PersistentDataPath;

// Runs the picture, text, GIF, bundle, sound and video loaders against a local server and checks
// where each result came from. Serve puts a file into the served tree, Url gives its address, and
// Hits tells how many requests reached it, so an unchanged count proves that a cache answered.
// Loads finish over several frames and cache files may be written later still, so tests poll with
// RunUntil. A check made with no frame in between proves an immediate answer. MakeLoader builds
// the objects a loader needs, and RunTask drives loaders that return a task.
class LoaderTest : public ContentFixture {
 public:
  void SetUp() override {
    ContentFixture::SetUp();
    // The 4:1 shape matters to the sizing test, where 40 by 10 must become 200 by 50 in the
    // loader's frame.
    Serve("pic.png", assettest::PngBytes(40, 10));
  }
  // Writing a name again replaces what the next request for it receives; a name never served makes
  // the request fail.
  void Serve(const std::string& name, const std::string& bytes) {
    assettest::WriteFile(dir / ("tree/Media/" + name), bytes);
  }
  std::string Url(const std::string& name) const {
    return server->BaseUrl() + "/QelShuXue/Media/" + name;
  }
  int Hits(const std::string& name) { return server->Hits("/QelShuXue/Media/" + name); }
  static size_t FilesIn(const std::string& folder) {
    size_t n = 0;
    // Counts regular files directly in the folder, not in subfolders. The iterator throws if the
    // folder does not exist, so use it on folders that the fixture has created.
    for (auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  // A loader object with picture, failure and loading indicators under it.
  template <typename T>
  T* MakeLoader(const std::string& name) {
    engine::GameObject* root = engine.CreateObject(name);
    // The 200 by 100 frame is the box that native sizing fits pictures into.
    root->Rect.SizeDelta = {200, 100};
    T* loader = root->AddComponent<T>();
    engine::GameObject* picture = engine.CreateObject("Picture", root);
    picture->AddComponent<engine::Image>();
    loader->SuccessObj.Reset(picture);
    loader->FailObj.Reset(engine.CreateObject("Fail", root));
    loader->LoadObj.Reset(engine.CreateObject("Load", root));
    // Both indicators start hidden, so one found active later was switched on by the loader.
    loader->FailObj->SetActive(false);
    loader->LoadObj->SetActive(false);
    return loader;
  }
  static engine::Image* PictureOf(MediaLoader* l) {
    return l->SuccessObj->GetComponent<engine::Image>();
  }
  // Runs a loader's task to its end from a sequence of another component.
  void RunTask(engine::Task task) {
    // The flag is shared because the sequence may still be running when a timeout ends this
    // function.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing on purpose. Parameters are moved into the coroutine's own frame,
    // while captures would stay in the temporary closure, which is gone by the time the coroutine
    // resumes.
    ctr->StartCoroutine([](engine::Task t, std::shared_ptr<bool> d) -> engine::Task {
      co_await t;
      *d = true;
    }(std::move(task), done));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return *done; }));
  }
  bool Shown(LoadTextureUrl* l) { return PictureOf(l)->Sprite != nullptr; }
};

TEST_F(LoaderTest, PicturesComeFromMemoryThenTheFileThenTheNetwork) {
  auto* a = MakeLoader<LoadTextureUrl>("A");
  // The last argument asks for native sizing; false leaves the picture's rectangle alone.
  a->LoadImage("封面", Url("pic.png"), false);
  EXPECT_TRUE(a->LoadObj->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return Shown(a); }));
  EXPECT_TRUE(a->SuccessObj->ActiveSelf());
  EXPECT_FALSE(a->LoadObj->ActiveSelf());
  EXPECT_EQ(Hits("pic.png"), 1);
  // The picture may be shown before its file is written, so the file is waited for separately. The
  // third load below depends on it.
  ASSERT_TRUE(RunUntil([&] { return assettest::Exists(P::TEXTUREFILE + "/pic.png"); }));

  auto* b = MakeLoader<LoadTextureUrl>("B");
  b->LoadImage("封面", Url("pic.png"), false);
  // No frame has run since the call, so the answer can only have come from memory.
  EXPECT_TRUE(Shown(b)) << "a memory hit shows at once";
  EXPECT_EQ(PictureOf(b)->Sprite->Tex.Get(), PictureOf(a)->Sprite->Tex.Get());

  TextureDataManager::GetInstance().ClearTexture();  // the reset of a scene switch
  auto* c = MakeLoader<LoadTextureUrl>("C");
  c->LoadImage("封面", Url("pic.png"), false);
  ASSERT_TRUE(RunUntil([&] { return Shown(c); }));
  EXPECT_EQ(Hits("pic.png"), 1) << "served from the file cache";
  // A load from the file also fills the memory cache again.
  EXPECT_TRUE(TextureDataManager::GetInstance().ContainsKey(Url("pic.png")));
}

// Pages clear the cache while their pictures are still on screen (a page of cases turned, a
// video card left, a reset): those pictures keep their texture until nothing shows it any more.
TEST_F(LoaderTest, ClearingTheCacheLeavesShownPicturesIntactUntilTheyGo) {
  auto& cache = TextureDataManager::GetInstance();
  auto* a = MakeLoader<LoadTextureUrl>("A");
  a->LoadImage("封面", Url("pic.png"), false);
  ASSERT_TRUE(RunUntil([&] { return Shown(a); }));
  auto* b = MakeLoader<LoadTextureUrl>("B");
  b->LoadImage("封面", Url("pic.png"), false);
  ASSERT_TRUE(Shown(b));
  // The handle watches the texture without keeping it alive, so it shows when the texture is
  // really freed.
  engine::Handle<engine::Texture> shared(PictureOf(a)->Sprite->Tex.Get());
  ASSERT_TRUE(shared);

  cache.ClearTexture(Url("pic.png"));  // one card lets go of its address
  EXPECT_FALSE(cache.ContainsKey(Url("pic.png")));
  // A frame is run so that a destruction put off to the frame's end would show in the next check.
  Step();
  EXPECT_TRUE(shared) << "both pictures still show the texture";
  EXPECT_EQ(PictureOf(b)->Sprite->Tex.Get(), shared.Get());

  auto* c = MakeLoader<LoadTextureUrl>("C");
  c->LoadImage("封面", Url("pic.png"), false);
  ASSERT_TRUE(RunUntil([&] { return Shown(c); }));
  engine::Handle<engine::Texture> reloaded(PictureOf(c)->Sprite->Tex.Get());
  // A and B go on sharing the old texture while C gets a new one, so from here the two lifetimes
  // are checked apart.
  EXPECT_NE(reloaded.Get(), shared.Get()) << "a load after the clear makes a texture of its own";
  cache.ClearTexture();  // the reset of a scene switch
  Step();
  EXPECT_TRUE(shared);
  EXPECT_TRUE(reloaded);

  // The two ways a picture can stop showing a texture are both covered: A gives up its sprite
  // here, and B's whole object is destroyed below.
  PictureOf(a)->SetSprite(nullptr);
  Step();
  EXPECT_TRUE(shared) << "B still shows it";
  engine::Engine::Destroy(b->Owner());
  // Destroyed objects and the textures they release get two frames to go.
  Frames(2);
  EXPECT_FALSE(shared) << "freed once the last picture showing it is gone";
  EXPECT_TRUE(reloaded);
  engine::Engine::Destroy(c->Owner());
  Frames(2);
  EXPECT_FALSE(reloaded);
}

TEST_F(LoaderTest, ABrokenCachedPictureIsDeletedAndFetchedAgain) {
  // The file exists but cannot be decoded, so the loader finds a cache entry and must still turn
  // to the network.
  assettest::WriteFile(P::TEXTUREFILE + "/pic.png", "not a picture");
  auto* a = MakeLoader<LoadTextureUrl>("A");
  a->LoadImage("封面", Url("pic.png"), false);
  ASSERT_TRUE(RunUntil([&] { return Shown(a); }));
  EXPECT_EQ(Hits("pic.png"), 1);
  // Waiting for the file to exist would prove nothing, since the broken one was there from the
  // start; the wait is for its content to change.
  ASSERT_TRUE(RunUntil(
      [&] { return assettest::ReadFile(P::TEXTUREFILE + "/pic.png") != "not a picture"; }));
  EXPECT_EQ(assettest::ReadFile(P::TEXTUREFILE + "/pic.png"),
            assettest::ReadFile(dir / "tree/Media/pic.png"));
}

TEST_F(LoaderTest, NamesThatCannotBeCacheFilesAreLoadedButNeverCached) {
  Serve(std::string(CacheFile::MaxNameBytes + 10, 'n') + ".png", assettest::PngBytes(4, 4));
  // After their last slash the first three addresses have nothing, ".." and ".", none of which can
  // name a file. The fourth name is MaxNameBytes + 14 bytes long with its extension, over the
  // limit.
  const std::vector<std::string> unsafe = {"pic.png?v=/", "pic.png?v=/..", "pic.png?v=/.",
                                           std::string(CacheFile::MaxNameBytes + 10, 'n') + ".png"};
  for (const auto& name : unsafe) {
    SCOPED_TRACE(name);
    TextureDataManager::GetInstance().ClearTexture();
    auto* l = MakeLoader<LoadTextureUrl>("L");
    l->LoadImage("图", Url(name), false);
    ASSERT_TRUE(RunUntil([&] { return Shown(l); }));
    // A few more frames give a cache file written by mistake time to appear before the folder is
    // counted.
    Frames(5);
  }
  EXPECT_EQ(FilesIn(P::TEXTUREFILE), 0u);
  EXPECT_EQ(FilesIn(P::PERSISTENTDATA + "/texturefile"), 0u);
}

TEST_F(LoaderTest, FailedDownloadsNeverBecomeCacheFiles) {
  auto* picture = MakeLoader<LoadTextureUrl>("Picture");
  picture->LoadImage("封面", Url("missing.png"), true);
  ASSERT_TRUE(RunUntil([&] { return picture->FailObj->ActiveSelf(); }));
  EXPECT_FALSE(picture->LoadObj->ActiveSelf());

  auto* text = MakeLoader<LoadTxtUrl>("Text");
  // The result is shared between the test and the task, which fills it in when the load ends.
  auto result = std::make_shared<LoadTxtUrl::Result>();
  RunTask(text->TxtLoading("协议", Url("missing.txt"), result));
  EXPECT_FALSE(result->Ok);

  auto* gif = MakeLoader<LoadGifUrl>("Gif");
  RunTask(gif->LoadGif("场景加载", Url("missing.gif"), 0.5f, true));
  EXPECT_TRUE(gif->FailObj->ActiveSelf());

  auto* bundles = MakeLoader<LoadBundleUrl>("Bundle");
  auto bundle = std::make_shared<engine::BundleRef>();
  RunTask(bundles->BundleLoad("Raster01", Url("Raster01"), bundle));
  // The caller gets a null bundle, yet the name stays in BundleDic, so later loads of it can fail
  // without asking the server.
  EXPECT_EQ(*bundle, nullptr);
  EXPECT_TRUE(BundleManager::GetInstance().BundleDic().count("Raster01"))
      << "the failure is recorded";

  // Cache files are written in the background, so the folders are checked only after enough frames
  // for a late write to show.
  Frames(30);
  for (const auto* folder : {&P::TEXTUREFILE, &P::TEXTFILE, &P::BUNDLEFILE, &P::AUDIOFILE})
    EXPECT_EQ(FilesIn(*folder), 0u) << *folder;
  // The failure indicator's retry asks again, without native sizing.
  Serve("missing.png", assettest::PngBytes(10, 40));
  // The retry remembers the address but not the native sizing asked for at first. With it the 10
  // by 40 picture would become 25 by 100; the rectangle keeps its 100 by 100.
  picture->ResetLoadImage();
  ASSERT_TRUE(RunUntil([&] { return Shown(picture); }));
  EXPECT_EQ(picture->Owner()->Find("Picture")->Rect.SizeDelta, engine::Vec2(100, 100))
      << "not resized";
}

TEST_F(LoaderTest, NativeSizingFitsTheFrame) {
  using V = engine::Vec2;
  // The width is fitted first: 400 by 100 in a frame 200 wide gives 200 by 50, which is low enough
  // to stay.
  EXPECT_EQ(LoadTextureUrl::FitNativeSize(V(400, 100), V(200, 100)), V(200, 50));
  // Fitting the width gives 200 by 800, taller than the frame, so the height is set to 100 and the
  // width follows as 25.
  EXPECT_EQ(LoadTextureUrl::FitNativeSize(V(100, 400), V(200, 100)), V(25, 100));
  // Wider than high, but fitting the width gives 200 by about 133, so the height decides here too
  // and the result is 150 by 100.
  EXPECT_EQ(LoadTextureUrl::FitNativeSize(V(300, 200), V(200, 100)), V(150, 100))
      << "too tall once fitted";
  auto* l = MakeLoader<LoadTextureUrl>("Frame");
  l->LoadImage("详情", Url("pic.png"), true);
  ASSERT_TRUE(RunUntil([&] { return Shown(l); }));
  // Pictures smaller than the frame are enlarged: 40 by 10 grows five times.
  EXPECT_EQ(l->SuccessObj->Rect.SizeDelta, V(200, 50));
}

TEST_F(LoaderTest, TextNeverShowsAnEarlierDocumentAfterAFailure) {
  Serve("first.txt", "\xEF\xBB\xBF第一份协议");
  auto* l = MakeLoader<LoadTxtUrl>("Agreement");
  auto first = std::make_shared<LoadTxtUrl::Result>();
  RunTask(l->TxtLoading("协议", Url("first.txt"), first));
  ASSERT_TRUE(first->Ok);
  EXPECT_EQ(*first->Text, "第一份协议") << "the byte-order mark is dropped";
  // Nothing is served under this name, so the request fails while the loader still remembers the
  // first document.
  auto failed = std::make_shared<LoadTxtUrl::Result>();
  RunTask(l->TxtLoading("隐私", Url("second.txt"), failed));
  EXPECT_FALSE(failed->Ok);
  // Text is optional, and an absent value would not equal an empty string, so this demands a value
  // that is present and empty.
  EXPECT_EQ(failed->Text, std::string()) << "empty, not the first agreement";
  EXPECT_EQ(l->TxtData(), std::string());
  // The file must be complete before the next load, or that load would ask the server again.
  ASSERT_TRUE(RunUntil([&] { return assettest::Exists(P::TEXTFILE + "/first.txt"); }));
  auto cached = std::make_shared<LoadTxtUrl::Result>();
  RunTask(l->TxtLoading("协议", Url("first.txt"), cached));
  EXPECT_EQ(*cached->Text, "第一份协议");
  EXPECT_EQ(Hits("first.txt"), 1) << "the cached agreement needs no request";
}

TEST_F(LoaderTest, BundlesComeFromTheCacheThenTheFileThenTheNetwork) {
  Serve("Raster01", assettest::ZipBytes({{"Raster01.png", assettest::PngBytes(8, 8)}}));
  Serve("Raster02", assettest::ZipBytes({{"Raster02.png", assettest::PngBytes(6, 6)}}));
  auto* loader = MakeLoader<LoadBundleUrl>("Grating");
  auto* one = engine.CreateObject("One")->AddComponent<engine::Image>();
  auto* two = engine.CreateObject("Two")->AddComponent<engine::Image>();
  // One loader has two loads running at once. The pictures differ in size, 8 and 6, so a result
  // that reached the wrong image would show.
  loader->LoadBundleImage("Raster01", Url("Raster01"), one);
  loader->LoadBundleImage("Raster02", Url("Raster02"), two);
  ASSERT_TRUE(RunUntil([&] { return one->Sprite && two->Sprite; }));
  EXPECT_EQ(one->Sprite->Size().x, 8);
  EXPECT_EQ(two->Sprite->Size().x, 6);
  int hits = Hits("Raster01");
  EXPECT_EQ(hits, 2) << "the picture's load and the background download to the cache";
  auto again = engine.CreateObject("Again")->AddComponent<engine::Image>();
  loader->LoadBundleImage("Raster01", Url("Raster01"), again);
  EXPECT_TRUE(again->Sprite) << "a cached bundle serves at once";
  // The file must exist before the memory is emptied, or the last load would have to use the
  // network.
  ASSERT_TRUE(RunUntil([&] { return assettest::Exists(P::BUNDLEFILE + "/Raster01"); }));
  engine::Handle<engine::Texture> first = one->Sprite->Tex;
  BundleManager::GetInstance().UnloadBundles();
  // Unlike pictures of the texture cache, these are destroyed even while an image still shows
  // them.
  EXPECT_FALSE(first) << "pictures of an unloaded bundle go";
  auto* fromFile = engine.CreateObject("FromFile")->AddComponent<engine::Image>();
  loader->LoadBundleImage("Raster01", Url("Raster01"), fromFile);
  ASSERT_TRUE(RunUntil([&] { return fromFile->Sprite != nullptr; }));
  EXPECT_EQ(Hits("Raster01"), hits) << "after the reset the file cache serves";
}

TEST_F(LoaderTest, AFailedBundleFailsAgainAtOnceAndABrokenFileIsFetchedAgain) {
  auto* loader = MakeLoader<LoadBundleUrl>("Grating");
  auto* img = engine.CreateObject("Img")->AddComponent<engine::Image>();
  loader->LoadBundleImage("Gone", Url("Gone"), img);
  // Tips reach the canvas controller as request lines, so counting them counts what the user was
  // told.
  ASSERT_TRUE(
      RunUntil([&] { return CountRequests("StatusBarTip:资源检测:Gone\n下载地址失败！") == 1; }));
  int hits = Hits("Gone");
  loader->LoadBundleImage("Gone", Url("Gone"), img);
  // The recorded failure answers without a frame or a request, but the user is told again each
  // time.
  EXPECT_EQ(CountRequests("StatusBarTip:资源检测:Gone\n下载地址失败！"), 2)
      << "at once, with its tip";
  EXPECT_EQ(Hits("Gone"), hits);

  Serve("Raster03", assettest::ZipBytes({{"Raster03.png", assettest::PngBytes(5, 5)}}));
  assettest::WriteFile(P::BUNDLEFILE + "/Raster03", "broken");
  // A broken file leaves no failure on record, unlike a failed download, so the name can still be
  // loaded below.
  EXPECT_FALSE(BundleManager::GetInstance().IsBundleFile("Raster03"));
  ASSERT_TRUE(RunUntil([&] { return !assettest::Exists(P::BUNDLEFILE + "/Raster03"); }))
      << "deleted";
  // The broken file is put back because the check above had it deleted; this time the loader
  // itself must deal with it.
  assettest::WriteFile(P::BUNDLEFILE + "/Raster03", "broken");
  loader->LoadBundleImage("Raster03", Url("Raster03"), img);
  ASSERT_TRUE(RunUntil([&] { return img->Sprite != nullptr; }));
  ASSERT_TRUE(
      RunUntil([&] { return assettest::ReadFile(P::BUNDLEFILE + "/Raster03") != "broken"; }));
}

TEST_F(LoaderTest, SoundsPlayFromTheNetworkThenFromTheirCacheFile) {
  auto media = assettest::MakeTestMedia(dir / "media");
  // The sample media are made with ffmpeg; an empty path means it could not make them, and the
  // test is skipped.
  if (media.Mp3.empty()) GTEST_SKIP() << "ffmpeg is not available";
  Serve("tone.mp3", assettest::ReadFile(media.Mp3));
  auto* l = MakeLoader<LoadAudioUrl>("Sound");
  auto* source = l->Owner()->AddComponent<engine::AudioSource>();
  l->AudioSource.Reset(source);
  RunTask(l->LoadAudio("放松", Url("tone.mp3")));
  ASSERT_TRUE(source->Clip());
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_TRUE(RunUntil([&] { return assettest::Exists(P::AUDIOFILE + "/tone.mp3"); }));
  // Read only once the cache file exists, so the background download is already in the count.
  int hits = Hits("tone.mp3");
  source->Stop();
  // With the clip taken away, playing again proves that the second load supplied one.
  source->SetClip(nullptr);
  RunTask(l->LoadAudio("放松", Url("tone.mp3")));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(Hits("tone.mp3"), hits) << "later plays read the cache file";
  RunTask(l->LoadAudio("放松", Url("nothing.mp3")));
  EXPECT_FALSE(assettest::Exists(P::AUDIOFILE + "/nothing.mp3"));
}

TEST_F(LoaderTest, GifRetryPlaysAtNormalSpeedAndAFailureStaysUntilTheRetry) {
  auto media = assettest::MakeTestMedia(dir / "media");
  if (media.Gif.empty()) GTEST_SKIP() << "ffmpeg is not available";
  Serve("anim.gif", assettest::ReadFile(media.Gif));
  auto* l = MakeLoader<LoadGifUrl>("Splash");
  RunTask(l->LoadGif("启动页", Url("nothing.gif"), 0.5f, true));
  ASSERT_TRUE(l->FailObj->ActiveSelf());
  // The load succeeds, but the failure indicator from the load before stays up, as checked below.
  RunTask(l->LoadGif("启动页", Url("anim.gif"), 0.5f, true));
  ASSERT_TRUE(l->Player() && l->Player()->Gif());
  EXPECT_EQ(l->Player()->Speed, 0.5f);
  EXPECT_TRUE(l->FailObj->ActiveSelf()) << "only the retry hides the failure";
  l->ResetLoadGif();
  // Player is tested for null each time because it may be missing while the GIF is loaded again.
  ASSERT_TRUE(
      RunUntil([&] { return !l->FailObj->ActiveSelf() && l->Player() && l->Player()->Gif(); }));
  // The retry does not keep the 0.5 of the earlier call.
  EXPECT_EQ(l->Player()->Speed, 1.0f);
  l->Owner()->SetActive(false);
  EXPECT_EQ(l->Player(), nullptr) << "removed when disabled";
}

TEST_F(LoaderTest, AVideoStreamsFirstThenPlaysItsCacheFileAndABrokenFileIsDeleted) {
  auto media = assettest::MakeTestMedia(dir / "media");
  if (media.Mp4.empty()) GTEST_SKIP() << "ffmpeg is not available";
  Serve("clip.mp4", assettest::ReadFile(media.Mp4));
  engine::GameObject* root = engine.CreateObject("Video");
  root->AddComponent<engine::RawImage>();
  auto* player = root->AddComponent<engine::VideoPlayer>();
  auto* l = root->AddComponent<LoadVideoUrl>();
  l->VideoPlayer.Reset(player);
  // Each of the four indicator handles gets an object, since the loader switches them as its state
  // changes.
  for (auto* h : {&l->VideoFail, &l->VideoLoad, &l->VideoPlay, &l->VideoPause})
    h->Reset(engine.CreateObject("Indicator", root));
  l->VideoLoading("课程", Url("clip.mp4"));
  // With no cache file yet the address is streamed, while a download fills the cache for the next
  // play.
  EXPECT_FALSE(l->IsLocal());
  ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
  EXPECT_FALSE(l->VideoLoad->ActiveSelf());
  EXPECT_TRUE(root->GetComponent<engine::RawImage>()->Enabled());
  ASSERT_TRUE(RunUntil([&] { return assettest::Exists(P::VIDEOFILE + "/clip.mp4"); }));
  ASSERT_TRUE(RunUntil([&] { return player->Output() && player->Output()->Width() > 0; }))
      << "the player draws into its picture";
  engine::Handle<engine::Texture> picture = player->Output();
  l->VideoRelease();
  EXPECT_FALSE(root->GetComponent<engine::RawImage>()->Tex);
  // Either outcome is fine: the texture is destroyed, or it lives on with a size of 0 by 0.
  EXPECT_TRUE(!picture || (picture->Width() == 0 && picture->Height() == 0))
      << "the released player keeps no picture";
  l->VideoLoading("课程", Url("clip.mp4"));
  EXPECT_TRUE(l->IsLocal()) << "the next play uses the file";
  ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
  // The player lets go of the clip before its cache file is overwritten.
  l->VideoRelease();
  assettest::WriteFile(P::VIDEOFILE + "/clip.mp4", "not a video");
  l->VideoLoading("课程", Url("clip.mp4"));
  ASSERT_TRUE(RunUntil([&] { return l->VideoFail->ActiveSelf(); }));
  // Playback failure is what reveals the bad file, so it is deleted after the failure shows and
  // the retry finds no local copy.
  ASSERT_TRUE(RunUntil([&] { return !assettest::Exists(P::VIDEOFILE + "/clip.mp4"); }));
  EXPECT_EQ(CountRequests("StatusBarTip:Video视频加载失败！"), 1);
  l->ResterLoading();
  EXPECT_FALSE(l->IsLocal()) << "the retry streams again";
}

TEST_F(LoaderTest, LoadersDestroyedWhileTheirRequestRunsDropTheResult) {
  // The delay keeps the requests open long enough for the loaders to be destroyed before an answer
  // arrives.
  ASSERT_TRUE(server->SetFault("/QelShuXue/Media/*", "delay", 300));
  Serve("slow.txt", "slow");
  auto* picture = MakeLoader<LoadTextureUrl>("Picture");
  picture->LoadImage("封面", Url("pic.png"), true);
  auto* text = MakeLoader<LoadTxtUrl>("Text");
  auto result = std::make_shared<LoadTxtUrl::Result>();
  auto done = std::make_shared<bool>(false);
  // The sequence belongs to the canvas controller, not to the text loader, so it lives on and can
  // still report the end of the task.
  ctr->StartCoroutine([](engine::Task t, std::shared_ptr<bool> d) -> engine::Task {
    co_await t;
    *d = true;
  }(text->TxtLoading("协议", Url("slow.txt"), result), done));
  auto* bundles = MakeLoader<LoadBundleUrl>("Bundle");
  auto* img = engine.CreateObject("Img")->AddComponent<engine::Image>();
  // Raster09 is not served, so this covers a request that fails after its loader has gone.
  bundles->LoadBundleImage("Raster09", Url("Raster09"), img);
  // One step lets the requests start before their loaders are destroyed.
  Step();
  engine::Engine::Destroy(picture->Owner());
  engine::Engine::Destroy(text->Owner());
  engine::Engine::Destroy(bundles->Owner());
  ASSERT_TRUE(RunUntil([&] { return *done; }));
  // The task owns what it needs, so the text still arrives although its loader is gone.
  EXPECT_TRUE(result->Ok);
  EXPECT_EQ(*result->Text, "slow");
  // Late answers get time to come in; one that touched a destroyed loader would do so here.
  Frames(60);
  ASSERT_TRUE(RunUntil([&] {
    return TextureDataManager::GetInstance().ContainsKey(Url("pic.png"));
  })) << "the picture's texture goes to the cache, which owns it";
}

}  // namespace
