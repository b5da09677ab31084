// The update of a content package as the scene switch drives it, row by row of its failure
// table, against the stand-in server: what is logged, what the loading panel is told, whether the
// error panel opens, and which version is remembered as complete.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/tools/LocalPrefs.h"
#include "tests/app/framework/content/ContentFixture.h"

namespace {
using contenttest::ContentFixture;
using contenttest::RecordingUpdater;
namespace fs = std::filesystem;

// This and the next two are only the beginnings of log lines, with details after the line break,
// so they are matched as prefixes. The three stop texts below are complete lines and are matched
// whole.
const std::string kVersionFailed = "Pakvelt检查版本:\n";
const std::string kManifestFailed = "Pakvelt资源清单:\n";
const std::string kDownloadFailed = "Pakvelt下载失败:\n";
// The stops share their first line, which is all that the row table looks at.
// EachStopLogsTheTextOfItsRow tells them apart.
const std::string kStopOnline = "Pakvelt获取资源错误:\n\n线上资源清单文件请求失败！";
const std::string kStopContent = "Pakvelt获取资源错误:\n\n尝试加载本地资源清单内容失败！";
const std::string kStopManifest = "Pakvelt获取资源错误:\n\n尝试加载本地资源清单文件失败！";

// Starts each test with one published version and nothing downloaded. The helpers are public
// because the Before functions of the rows call them from outside the class.
class PackageUpdateTest : public ContentFixture {
 public:
  void SetUp() override {
    ContentFixture::SetUp();
    v1 = Publish("Pkg", V1Files());
  }
  static std::map<std::string, std::string> V1Files() {
    return {{"Native/Nat_0/Pkg/Pkg.scene.json", assettest::SceneJson("Pkg", "V1")},
            {"Native/Nat_0/Pkg/a.bin", std::string(1000, 'a')},
            {"Native/Nat_0/Pkg/b.bin", std::string(2000, 'b')}};
  }
  // A complete update of what the server has now.
  void DownloadAll() {
    RecordingUpdater u;
    Update("Pkg", &u);
    // Everything built on this helper needs a complete version in the cache and its number stored,
    // which only a finished update leaves behind.
    ASSERT_TRUE(u.Finished);
    // Drops the records of this preparing update, so that a test counts only what its own update
    // logs and requests.
    ClearRecords();
  }
  // A missing key and an empty value both read as "". Where the difference matters, the test asks
  // HasKey.
  std::string Stored() const { return LocalPrefs::GetString("PkgGameVersion", ""); }
  std::string CachedFile(const std::string& version, const std::string& name) const {
    // Each version has a folder of its own, so a newer download does not overwrite the files of an
    // older one.
    return CacheFolder("Pkg") + "/files/" + version + "/" + name;
  }
  // The network goes away: every content request is cut (both bases).
  void NetworkDown() {
    // Both bases have to be cut, or the request could still succeed through the other one.
    ASSERT_TRUE(server->SetFault("/QelShuXue/*", "reset"));
    ASSERT_TRUE(server->SetFault("/fallback/*", "reset"));
  }

  std::string v1;
};

struct Row {
  const char* Situation;
  // Runs after SetUp has published v1 and before the update under test.
  std::function<void(PackageUpdateTest&)> Before;
  // Holds the prefixes that were searched for, not the full lines.
  std::vector<std::string> Logs;  // error lines of the table, in order
  bool Finished;                  // the scene may open
  bool ErrorPanel;
  bool StoredIsV1;  // else nothing stored
};

// WithParamInterface adds the parameter to an existing fixture. Each row gets a fresh instance, so
// no cache or stored version carries over between rows.
class PackageUpdateRows : public PackageUpdateTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PackageUpdateRows, LogsAndShowsWhatTheTableSays) {
  const Row& row = GetParam();
  row.Before(*this);
  RecordingUpdater u;
  Update("Pkg", &u);
  // Errors that begin with none of these four prefixes are left out. The rest must match in number
  // and order, so an extra download error fails the row.
  EXPECT_EQ(ErrorsStartingWith(
                {kVersionFailed, kManifestFailed, kDownloadFailed, "Pakvelt获取资源错误:\n"}),
            row.Logs);
  EXPECT_EQ(u.Finished, row.Finished);
  EXPECT_EQ(u.Has("finish:1"), row.Finished) << "no OnUpdateFinish on failure";
  EXPECT_EQ(CountRequests("PackageLogError:") == 1, row.ErrorPanel);
  EXPECT_EQ(Stored(), row.StoredIsV1 ? v1 : "");
  if (row.Finished) {
    // Nothing may follow the finish call. The same three calls are expected when the stored
    // version is used and nothing is downloaded.
    std::vector<std::string> tail(u.Calls.end() - 3, u.Calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"progress:1.00", "msg:正在解压资源中，请耐心等待！",
                                              "finish:1"}));
  }
}

// The test names are built from the index, Row0 to Row6, because gtest allows no spaces or commas
// in them. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, PackageUpdateRows,
    ::testing::Values(
        Row{"first start, network fine", [](PackageUpdateTest&) {}, {}, true, false, true},
        Row{"version request fails, nothing stored",
            [](PackageUpdateTest& t) { t.NetworkDown(); },
            {kVersionFailed, "Pakvelt获取资源错误:\n"},
            false,
            true,
            false},
        Row{"version request fails, stored version complete in cache",
            [](PackageUpdateTest& t) {
              // The download has to come before the network is cut, since it is what puts v1 into
              // the cache and the store.
              t.DownloadAll();
              t.NetworkDown();
            },
            {kVersionFailed},
            true,
            false,
            true},
        Row{"version request fails, stored manifest loads but files are missing",
            [](PackageUpdateTest& t) {
              t.DownloadAll();
              // The manifest still lists b.bin, so it loads but the version is no longer complete.
              // The stored number stays v1 although the update fails.
              fs::remove(t.CachedFile(t.v1, "Native/Nat_0/Pkg/b.bin"));
              t.NetworkDown();
            },
            {kVersionFailed, "Pakvelt获取资源错误:\n"},
            false,
            true,
            true},
        Row{"version request fails, stored manifest fails",
            [](PackageUpdateTest& t) {
              t.DownloadAll();
              // Takes away the cached manifest and leaves the package files in place. The logs
              // equal those of the row above; only the full stop text differs.
              fs::remove(t.CacheFolder("Pkg") + "/manifests/" + t.v1 + ".json");
              t.NetworkDown();
            },
            {kVersionFailed, "Pakvelt获取资源错误:\n"},
            false,
            true,
            true},
        Row{"manifest of the server's version fails",
            [](PackageUpdateTest& t) {
              // The two bases fail in different ways, one with an error status and the other with
              // an html page in place of the manifest. The version request still works, so no
              // version error is expected.
              t.server->SetFault(t.ServedPath("Pkg", "Pkg_" + t.v1 + ".manifest.json"), "status",
                                 500);
              t.server->SetFault(
                  "/fallback" + t.ServedPath("Pkg", "Pkg_" + t.v1 + ".manifest.json"), "html");
            },
            {kManifestFailed, "Pakvelt获取资源错误:\n"},
            false,
            true,
            false},
        Row{"download fails",
            [](PackageUpdateTest& t) {
              // Only one of the three files fails, on both bases. That is enough to keep the
              // version from being stored, and unlike the other failures it logs no stop line.
              t.server->SetFault(t.ServedPath("Pkg", t.v1 + "/Native/Nat_0/Pkg/b.bin"), "status",
                                 404);
              t.server->SetFault(
                  "/fallback" + t.ServedPath("Pkg", t.v1 + "/Native/Nat_0/Pkg/b.bin"), "status",
                  404);
            },
            {kDownloadFailed},
            false,
            true,
            false}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// The cases share one fixture and build on each other: the network stays down after the first, and
// a.bin stays removed after the second. Their order therefore matters.
TEST_F(PackageUpdateTest, EachStopLogsTheTextOfItsRow) {
  struct Case {
    std::function<void()> Before;
    std::string Stop;
  } cases[] = {
      {[&] { NetworkDown(); }, kStopOnline},
      {[&] {
         fs::remove(CachedFile(v1, "Native/Nat_0/Pkg/a.bin"));
         LocalPrefs::SetString("PkgGameVersion", v1);
       },
       kStopContent},
      {[&] { fs::remove(CacheFolder("Pkg") + "/manifests/" + v1 + ".json"); }, kStopManifest},
  };
  DownloadAll();
  // The first case needs a full cache but no stored version, so that the update has nothing to
  // fall back on.
  LocalPrefs::DeleteKey("PkgGameVersion");
  for (auto& c : cases) {
    // Without this, a stop text logged by an earlier case could satisfy the search below.
    ClearRecords();
    c.Before();
    RecordingUpdater u;
    Update("Pkg", &u);
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.Stop), errors.end()) << c.Stop;
    // Leaves v1 stored for the next round. The third case depends on it, as it only removes the
    // manifest.
    LocalPrefs::SetString("PkgGameVersion", v1);
  }
}

TEST_F(PackageUpdateTest, TheDownloadersFileErrorBecomesTheLoadingMessage) {
  std::string file = v1 + "/Native/Nat_0/Pkg/a.bin";
  // The fault is set on both bases, because a good answer from the fallback would let the download
  // succeed.
  server->SetFault(ServedPath("Pkg", file), "status", 404);
  server->SetFault("/fallback" + ServedPath("Pkg", file), "status", 404);
  RecordingUpdater u;
  Update("Pkg", &u);
  auto message = std::find_if(u.Calls.begin(), u.Calls.end(), [](const std::string& c) {
    return c.find("HTTP 404") != std::string::npos;
  });
  ASSERT_NE(message, u.Calls.end());
  // The first call that mentions the status must be a message to the loading panel and not some
  // other kind of call.
  EXPECT_EQ(message->rfind("msg:", 0), 0u);
  EXPECT_FALSE(u.Finished);
}

TEST_F(PackageUpdateTest, ProgressCountsFilesAndRoundsBytes) {
  std::map<std::string, std::string> files;
  // Makes f0 to f7 with 100 to 800 bytes. The differing sizes keep the count of files distinct
  // from the share of bytes.
  for (int i = 0; i < 8; ++i) files["f" + std::to_string(i)] = std::string(100 * (i + 1), 'x');
  Publish("Pkg", files);
  RecordingUpdater u;
  Update("Pkg", &u);
  ASSERT_TRUE(u.Finished);
  std::vector<std::string> messages;
  for (const auto& c : u.Calls)
    if (c.rfind("msg:资源正在加载", 0) == 0) messages.push_back(c);
  // Asserted and not just expected, since the loop below indexes the list up to 7.
  ASSERT_EQ(messages.size(), 8u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(messages[i], "msg:资源正在加载" + std::to_string(i + 1) + "/8");
  EXPECT_EQ(AssetPackageTool::ProgressMessage(3, 8), "资源正在加载3/8");
  // The bar is rounded to two decimals, and exact halves go to the even digit: 1/8 is 0.125 and
  // gives 0.12, 3/8 is 0.375 and gives 0.38, 5/8 is 0.625 and gives 0.62. With a total of 0 the
  // bar is full, so there is no division by zero.
  struct Case {
    uint64_t Done, Total;
    float Bar;
  } cases[] = {{1000, 3000, 0.33f}, {1, 8, 0.12f}, {3, 8, 0.38f},  {5, 8, 0.62f},
               {2, 3, 0.67f},       {0, 10, 0.0f}, {10, 10, 1.0f}, {0, 0, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(AssetPackageTool::RoundProgress(c.Done, c.Total), c.Bar)
        << c.Done << "/" << c.Total;
}

TEST_F(PackageUpdateTest, FirstStartWithoutNetworkThenAgainOnceItReturns) {
  // Here the server itself is stopped, unlike NetworkDown, where it still runs and cuts the
  // requests.
  server->Stop();
  RecordingUpdater offline;
  Update("Pkg", &offline);
  EXPECT_FALSE(offline.Finished);
  EXPECT_EQ(CountRequests("PackageLogError:"), 1);
  ASSERT_TRUE(server->Restart()) << server->Error();
  // A fresh recorder, so its calls show that the second attempt succeeds by itself after the
  // failed one.
  RecordingUpdater online;
  Update("Pkg", &online);
  EXPECT_TRUE(online.Finished);
  EXPECT_TRUE(online.Has("version:" + v1));
  EXPECT_EQ(Stored(), v1);
}

TEST_F(PackageUpdateTest, WithoutNetworkAfterACompleteDownloadTheStoredVersionIsShown) {
  DownloadAll();
  NetworkDown();
  RecordingUpdater u;
  Update("Pkg", &u);
  EXPECT_TRUE(u.Finished);
  EXPECT_TRUE(u.Has("version:" + v1));
  // The version is reported as usual, but no file progress may appear, because the cache already
  // holds everything.
  EXPECT_EQ(std::count_if(u.Calls.begin(), u.Calls.end(),
                          [](const std::string& c) { return c.rfind("msg:资源正在加载", 0) == 0; }),
            0)
      << "nothing is fetched";
}

TEST_F(PackageUpdateTest, ADownloadThatFailsMidwayKeepsTheOlderVersion) {
  DownloadAll();
  auto files = V1Files();
  // The second version changes the scene and b.bin, adds c.bin and keeps a.bin, so only some of
  // its files differ from what is cached.
  files["Native/Nat_0/Pkg/Pkg.scene.json"] = assettest::SceneJson("Pkg", "V2");
  files["Native/Nat_0/Pkg/b.bin"] = std::string(2000, 'B');
  files["Native/Nat_0/Pkg/c.bin"] = std::string(5000, 'c');
  std::string v2 = Publish("Pkg", files);
  ASSERT_NE(v2, v1);
  std::string cut = v2 + "/Native/Nat_0/Pkg/c.bin";
  // The main base cuts the file short and the fallback drops the connection, so c.bin can't be
  // completed from either.
  server->SetFault(ServedPath("Pkg", cut), "truncate", 100);
  server->SetFault("/fallback" + ServedPath("Pkg", cut), "reset");
  RecordingUpdater u;
  Update("Pkg", &u);
  EXPECT_FALSE(u.Finished);
  EXPECT_EQ(ErrorsStartingWith({kDownloadFailed}).size(), 1u);
  EXPECT_EQ(Stored(), v1) << "the stored version only moves after a complete download";
  EXPECT_EQ(assettest::ReadFile(CachedFile(v1, "Native/Nat_0/Pkg/Pkg.scene.json")),
            assettest::SceneJson("Pkg", "V1"));
  // A partly received file must not appear under its final name, where it could be taken for a
  // complete one.
  EXPECT_FALSE(assettest::Exists(CachedFile(v2, "Native/Nat_0/Pkg/c.bin")));

  // Later, without the network, the older version opens.
  NetworkDown();
  RecordingUpdater later;
  Update("Pkg", &later);
  ASSERT_TRUE(later.Finished);
  // Shared between the test and the coroutine, which sets the flag in a later step, after this
  // call has returned.
  auto loaded = std::make_shared<bool>(false);
  ctr->StartCoroutine(AssetPackageTool::LoadSceneAsync(
      "Assets/HotUpdate/Native/Nat_0/Pkg/Pkg.scene.json", false, std::string("Pkg"), loaded));
  ASSERT_TRUE(RunUntil([&] { return *loaded; }));
  Step();
  // The published scenes differ in this object's name, V1 or V2, so finding it proves that the
  // older scene was opened.
  EXPECT_NE(engine.Find("V1"), nullptr);
}

TEST_F(PackageUpdateTest, AFileWithTheWrongHashIsNotAccepted) {
  std::string served = TreeFolder("Pkg") + "/" + v1 + "/Native/Nat_0/Pkg/a.bin";
  // The replacement has the same 1000 bytes as the original, so a size check would pass and only
  // the hash can reveal the change. The manifest is left as published.
  assettest::WriteFile(served, std::string(1000, 'z'));
  RecordingUpdater u;
  Update("Pkg", &u);
  EXPECT_FALSE(u.Finished);
  auto failed = std::find_if(errors.begin(), errors.end(),
                             [](const std::string& e) { return e.rfind(kDownloadFailed, 0) == 0; });
  ASSERT_NE(failed, errors.end());
  EXPECT_NE(failed->find("SHA-256"), std::string::npos) << *failed;
  EXPECT_FALSE(assettest::Exists(CachedFile(v1, "Native/Nat_0/Pkg/a.bin")));
  EXPECT_EQ(Stored(), "");
  // The two bases together get exactly four requests: a wrong hash is tried again, but not without
  // end.
  EXPECT_EQ(server->Hits(ServedPath("Pkg", v1 + "/Native/Nat_0/Pkg/a.bin")) +
                server->Hits("/fallback" + ServedPath("Pkg", v1 + "/Native/Nat_0/Pkg/a.bin")),
            4);
}

TEST_F(PackageUpdateTest, OfflineModeNeverWritesTheStoredVersion) {
  // Points the offline mode at the published tree on disk, which takes the place of the server.
  engine::Settings::Instance().Set("package_dir", dir / "tree");
  GameStatic::UpdateMode = UpdateMode::OfflinePlayMode;
  // With both bases cut, a finished update shows that the offline mode needs no request to them.
  NetworkDown();
  RecordingUpdater u;
  Update("Pkg", &u);
  EXPECT_TRUE(u.Finished);
  EXPECT_TRUE(u.Has("version:" + v1));
  // Asks for the key itself, because Stored() would also return "" for a key written with an empty
  // value.
  EXPECT_FALSE(LocalPrefs::HasKey("PkgGameVersion"));
  auto loaded = std::make_shared<bool>(false);
  ctr->StartCoroutine(AssetPackageTool::LoadSceneAsync(
      "Assets/HotUpdate/Native/Nat_0/Pkg/Pkg.scene.json", false, std::string("Pkg"), loaded));
  ASSERT_TRUE(RunUntil([&] { return *loaded; }));
  // Without its version file the offline mode falls back to nothing stored: the error panel.
  fs::remove(TreeFolder("Pkg") + "/Pkg.version");
  RecordingUpdater again;
  Update("Pkg", &again);
  EXPECT_FALSE(again.Finished);
  EXPECT_FALSE(LocalPrefs::HasKey("PkgGameVersion"));
}

TEST_F(PackageUpdateTest, AddressesFollowThePlatformAndVersionDigits) {
  EXPECT_EQ(AssetPackageTool::PackageSuffix("Pkg"),
            "/Pakvelt/Android/" + UtilityTool::PlatformUtility::GetVersion() + "/Pkg");
  // Without their dots both versions read 1102, so they lead to the same address.
  EXPECT_EQ(UtilityTool::PlatformUtility::GetVersion("1.10.2"),
            UtilityTool::PlatformUtility::GetVersion("11.0.2"));
  std::string suffix = AssetPackageTool::PackageSuffix("Pkg");
  EXPECT_EQ(AssetPackageTool::WithSuffix("https://c/QelShuXue", suffix),
            "https://c/QelShuXue" + suffix);
  // An address that already ends with the suffix is returned unchanged, so applying it twice does
  // no harm.
  EXPECT_EQ(AssetPackageTool::WithSuffix("https://c/QelShuXue" + suffix, suffix),
            "https://c/QelShuXue" + suffix);
  RemoteServices remote("https://main", "https://fallback");
  // The bases are given without a closing slash; the one before the file name is added by the
  // class.
  EXPECT_EQ(remote.GetRemoteMainURL("a/b.json"), "https://main/a/b.json");
  EXPECT_EQ(remote.GetRemoteFallbackURL("a/b.json"), "https://fallback/a/b.json");
}

}  // namespace
