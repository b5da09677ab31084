// A content package against the stand-in server: set-up per mode, version and manifest requests,
// the downloader's limits, retries, fallback and checks, and scene loads from the package.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/PackageBuilder.h"
#include "engine/assets/PackageSystem.h"
#include "engine/net/HttpClient.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/DevServer.h"
#include "tests/support/EngineFixture.h"

namespace {
using assettest::TempDir;
using engine::OperationRef;
using engine::PlayMode;
using engine::ResourcePackage;

// Holds the server and its folder; as the first base it outlives the engine, so the app's
// connections are closed before the server stops (it would wait for them otherwise).
struct ServerHolder {
  // Members are destroyed in reverse order, so the server goes first and its folder exists for as
  // long as it runs.
  TempDir dir{"package"};
  std::unique_ptr<lumi::testing::DevServer> server;
};

// SetUp publishes a small package into the folder that the server serves, and the tests then act
// as the app: they create the package, load its manifest, download and load scenes. The requests
// advance only while the engine runs, so each wait goes through Await or RunUntil.
class ResourcePackageTest : public ServerHolder, public engine::EngineFixture {
 protected:
  void SetUp() override {
    // PackageSystem is reached through static calls and outlives a single test, so anything left
    // over is dropped before the cache root moves to this test's folder.
    engine::PackageSystem::Destroy();
    engine::PackageSystem::SetCacheRoot(dir / "cache");
    std::map<std::string, std::string> files;
    // Sizes run from 1000 bytes for file0 to 1407 for file11, and each file repeats its own
    // letter, so no two share a digest or a size.
    for (int i = 0; i < 12; ++i)
      files["Data/file" + std::to_string(i) + ".bin"] = std::string(1000 + i * 37, char('a' + i));
    files["Native/A/A.scene.json"] =
        R"({"scene": "A", "objects": [{"name": "Root"}, {"prefab": "Part.prefab.json", "name": "Placed"}]})";
    files["Native/A/Part.prefab.json"] = R"({"name": "Part", "children": [{"name": "Inner"}]})";
    assettest::WritePackageSource(dir / "src", files);
    // The output path below tree matches the address path /pkgs/Pkg that the server answers.
    auto m = engine::PackageBuilder::Publish(dir / "src", "Pkg", dir / "tree/pkgs/Pkg");
    ASSERT_TRUE(m) << m.ErrorText();
    version = m.Value().Version;
    fileCount = static_cast<int>(m.Value().Files.size());
    totalBytes = m.Value().TotalBytes();
    server = std::make_unique<lumi::testing::DevServer>(
        lumi::testing::DevServer::Config{{}, dir / "tree", false});
    ASSERT_TRUE(server->Start()) << server->Error();
  }
  // The packages are dropped here, while the engine and the server still exist.
  void TearDown() override { engine::PackageSystem::Destroy(); }

  // The server counts hits and applies faults by path, so the main and the fallback address can
  // fail and be counted apart.
  std::string MainPath(const std::string& file) const { return "/pkgs/Pkg/" + file; }
  std::string FallbackPath(const std::string& file) const { return "/fallback/pkgs/Pkg/" + file; }

  // Creates the package in host mode with both server addresses and waits for its set-up. It uses
  // EXPECT because the ASSERT macros return without a value and do not compile in a function that
  // returns a pointer. After PackageSystem::Destroy, call it again and drop the earlier pointer.
  ResourcePackage* Host() {
    auto* p = engine::PackageSystem::CreatePackage("Pkg");
    engine::InitializeParameters params;
    params.Mode = PlayMode::Host;
    params.Remote = std::make_shared<assettest::TestRemote>(
        server->BaseUrl() + "/pkgs/Pkg", server->BaseUrl() + "/fallback/pkgs/Pkg");
    Await(p->InitializeAsync(params));
    EXPECT_TRUE(p->IsInitialized()) << p->InitializeError();
    return p;
  }
  // Runs the engine until the operation is done or the seconds are up. A failed ASSERT leaves this
  // helper but not the calling test, and being done says nothing about success, so callers check
  // Succeeded themselves.
  template <typename Op>
  void Await(const std::shared_ptr<Op>& op, double seconds = 30) {
    // The bare word engine means the fixture's member here, whereas in engine:: the compiler looks
    // only for namespaces and types, so both uses can stand side by side.
    ASSERT_TRUE(assettest::RunUntil(
        engine, *clock, [&] { return op->IsDone(); }, seconds));
  }
  // Loads the manifest of the published version, which MissingFiles and the downloader work from,
  // so it comes before them.
  void UpdateManifest(ResourcePackage* p) {
    auto op = p->UpdatePackageManifestAsync(version);
    Await(op);
    ASSERT_TRUE(op->Succeeded()) << op->Error();
  }

  std::string version;
  int fileCount = 0;
  uint64_t totalBytes = 0;
};

TEST_F(ResourcePackageTest, DownloadsEachMissingFileOnceWithinTheLimitAndReportsProgress) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  ASSERT_EQ(static_cast<int>(p->MissingFiles().size()), fileCount);
  // The delay covers every file of the version. Without it such small files could be finished
  // before the loop below ever sees two transfers at once.
  ASSERT_TRUE(server->SetFault("/pkgs/Pkg/" + version + "/*", "delay", 30));
  // The first number limits the transfers that run together, the second is the count of retries
  // for a file.
  auto d = p->CreateResourceDownloader(3, 3);
  // The totals are known before the download begins.
  EXPECT_EQ(d->TotalDownloadCount(), fileCount);
  EXPECT_EQ(d->TotalDownloadBytes(), totalBytes);
  std::vector<std::pair<int, uint64_t>> reports;
  // The callback is set before BeginDownload so that no report is lost. One report is expected for
  // each finished file.
  d->OnDownloadProgress = [&](int total, int current, uint64_t bytesTotal, uint64_t bytes) {
    EXPECT_EQ(total, fileCount);
    EXPECT_EQ(bytesTotal, totalBytes);
    reports.emplace_back(current, bytes);
  };
  size_t mostAtOnce = 0;
  d->BeginDownload();
  ASSERT_TRUE(assettest::RunUntil(engine, *clock, [&] {
    // The condition runs again and again while the engine advances, which makes it a place to
    // sample. The count covers the whole HTTP client, so no other request may run during this
    // test.
    mostAtOnce = std::max(mostAtOnce, engine::HttpClient::Instance()->ActiveCount());
    return d->IsDone();
  }));
  ASSERT_TRUE(d->Succeeded()) << d->Error();
  EXPECT_LE(mostAtOnce, 3u);
  EXPECT_GE(mostAtOnce, 2u) << "transfers overlap";
  ASSERT_EQ(static_cast<int>(reports.size()), fileCount);
  EXPECT_EQ(reports.back(), std::make_pair(fileCount, totalBytes));
  // Pairs compare by file count first and by bytes when the counts are equal, so a count that went
  // backwards would break the order.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(server->Hits(MainPath(version + "/Data/file" + std::to_string(i) + ".bin")), 1);
  EXPECT_TRUE(p->MissingFiles().empty());
  // Loading the manifest again checks the files on disk afresh, instead of trusting the list that
  // the downloader emptied.
  UpdateManifest(p);
  EXPECT_TRUE(p->MissingFiles().empty()) << "a complete version needs nothing";
  EXPECT_EQ(p->CreateResourceDownloader(10, 3)->TotalDownloadCount(), 0);
}

TEST_F(ResourcePackageTest, AFailedAttemptTriesTheFallbackAndRetries) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  const std::string file = version + "/Data/file3.bin";
  // This fault has no count and answers every request, whereas the one on the fallback address is
  // used up after a single answer.
  ASSERT_TRUE(server->SetFault(MainPath(file), "status", 503));
  ASSERT_TRUE(server->SetFault(FallbackPath(file), "status", 500, 1));
  auto d = p->CreateResourceDownloader(10, 3);
  d->BeginDownload();
  Await(d);
  ASSERT_TRUE(d->Succeeded()) << d->Error();
  // main (503), fallback (500), main (503), fallback (served).
  EXPECT_EQ(server->Hits(MainPath(file)), 2);
  EXPECT_EQ(server->Hits(FallbackPath(file)), 2);
}

TEST_F(ResourcePackageTest, AFileThatNeverArrivesFailsTheDownloadAfterItsRetries) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  const std::string file = version + "/Data/file5.bin";
  ASSERT_TRUE(server->SetFault(MainPath(file), "status", 404));
  // The two addresses fail in different ways, one with an error status and one with an answer cut
  // short, and both use up tries.
  ASSERT_TRUE(server->SetFault(FallbackPath(file), "truncate", 10));
  auto d = p->CreateResourceDownloader(10, 3);
  std::vector<std::string> errors;
  // The error callback reports a file once, after its last try, and not once for each failed
  // attempt.
  d->OnDownloadError = [&](const std::string& name, const std::string& error) {
    errors.push_back(name + "|" + error);
  };
  d->BeginDownload();
  Await(d);
  ASSERT_FALSE(d->Succeeded());
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 looks for the text at the very start only, so this tests the prefix.
  EXPECT_EQ(errors[0].rfind("Data/file5.bin|", 0), 0u) << errors[0];
  EXPECT_EQ(server->Hits(MainPath(file)) + server->Hits(FallbackPath(file)), 4)
      << "one try and three retries";
  EXPECT_FALSE(assettest::Exists(dir / ("cache/Pkg/files/" + file)));
}

TEST_F(ResourcePackageTest, AServedFileWithTheWrongDigestIsNeverAccepted) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  const std::string file = version + "/Data/file0.bin";
  // The served copy is changed after publishing, so the manifest still holds the digest of the
  // true content.
  std::string served = assettest::ReadFile(dir / ("tree/pkgs/Pkg/" + file));
  served[0] = 'z';  // same size, other content
  assettest::WriteFile(dir / ("tree/pkgs/Pkg/" + file), served);
  auto d = p->CreateResourceDownloader(10, 1);
  std::string error;
  d->OnDownloadError = [&](const std::string&, const std::string& e) { error = e; };
  d->BeginDownload();
  Await(d);
  ASSERT_FALSE(d->Succeeded());
  // The size matches, so the message has to come from the digest check and not from an earlier
  // one.
  EXPECT_NE(error.find("SHA-256"), std::string::npos) << error;
  EXPECT_FALSE(assettest::Exists(dir / ("cache/Pkg/files/" + file)));
  EXPECT_FALSE(assettest::Exists(dir / ("cache/Pkg/staging/" + file)));
  // The two calls must refer to the same container, or begin and end would not belong together. A
  // refused file stays in the list and can be fetched again later.
  EXPECT_TRUE(
      std::any_of(p->MissingFiles().begin(), p->MissingFiles().end(),
                  [](const engine::ManifestFile& f) { return f.Name == "Data/file0.bin"; }));
}

TEST_F(ResourcePackageTest, LargeFilesStreamThroughStagingAndAreCheckedToo) {
  // The size lies above the limit for transfers held in memory, which sends both files through
  // staging on disk.
  const size_t big = engine::PackageDownloader::InMemoryMaxBytes + 4096;
  std::string bytes(big, 'q');
  bytes[12345] = 'Q';
  assettest::WritePackageSource(dir / "large", {{"big.bin", bytes}, {"spoilt.bin", bytes}});
  auto m = engine::PackageBuilder::Publish(dir / "large", "Large", dir / "tree/pkgs/Large");
  ASSERT_TRUE(m) << m.ErrorText();
  std::string served = dir / ("tree/pkgs/Large/" + m.Value().Version + "/spoilt.bin");
  // The change keeps the size and touches one byte, so the digest has to be computed over the
  // whole streamed file to notice it.
  std::string spoilt = bytes;
  spoilt[99] = '!';
  assettest::WriteFile(served, spoilt);
  auto* p = engine::PackageSystem::CreatePackage("Large");
  engine::InitializeParameters params;
  params.Mode = PlayMode::Host;
  params.Remote = std::make_shared<assettest::TestRemote>(
      server->BaseUrl() + "/pkgs/Large", server->BaseUrl() + "/fallback/pkgs/Large");
  Await(p->InitializeAsync(params));
  auto op = p->UpdatePackageManifestAsync(m.Value().Version);
  Await(op);
  ASSERT_TRUE(op->Succeeded()) << op->Error();
  // One at a time, in name order: big.bin is through before spoilt.bin fails.
  auto d = p->CreateResourceDownloader(1, 0);
  d->BeginDownload();
  Await(d);
  EXPECT_FALSE(d->Succeeded());
  // The downloader's own error names the file that failed, even with no error callback set.
  EXPECT_NE(d->Error().find("spoilt.bin"), std::string::npos) << d->Error();
  std::string files = dir / ("cache/Large/files/" + m.Value().Version);
  // The check waits instead of looking once, so it also holds if big.bin reaches its place only
  // after the downloader has reported the failure.
  ASSERT_TRUE(
      assettest::RunUntil(engine, *clock, [&] { return assettest::Exists(files + "/big.bin"); }));
  EXPECT_EQ(assettest::ReadFile(files + "/big.bin"), bytes);
  EXPECT_FALSE(assettest::Exists(files + "/spoilt.bin"));
  EXPECT_FALSE(
      assettest::Exists(dir / ("cache/Large/staging/" + m.Value().Version + "/spoilt.bin")));
}

TEST_F(ResourcePackageTest, VersionRequestDefeatsCachesAndFallsBackWithinItsTimeOut) {
  ResourcePackage* p = Host();
  // The main address answers with an error, so the version can only come from the fallback.
  ASSERT_TRUE(server->SetFault(MainPath("Pkg.version"), "status", 500));
  auto op = p->RequestPackageVersionAsync(true, 60);
  Await(op);
  ASSERT_TRUE(op->Succeeded()) << op->Error();
  EXPECT_EQ(op->PackageVersion, version);
  auto sent = server->LastRequest(FallbackPath("Pkg.version"));
  ASSERT_TRUE(sent);
  // The changing query makes each address new to a cache on the way, which could otherwise answer
  // with an old version. The server still finds the request under its plain path.
  EXPECT_NE(sent->target.find("?t="), std::string::npos) << sent->target;

  server->ClearFaults();
  // Both addresses are slowed, otherwise the fallback would answer in time and the request would
  // succeed.
  ASSERT_TRUE(server->SetFault(MainPath("Pkg.version"), "delay", 4000));
  ASSERT_TRUE(server->SetFault(FallbackPath("Pkg.version"), "delay", 4000));
  // The server delays in real time, so the wait is measured with the steady clock and not with the
  // fixture's clock. The bound of 3 seconds leaves room above the time-out of 1 second.
  auto start = std::chrono::steady_clock::now();
  auto slow = p->RequestPackageVersionAsync(true, 1.0);
  Await(slow, 10);
  EXPECT_FALSE(slow->Succeeded());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
      << "the time-out holds";
}

TEST_F(ResourcePackageTest, CachedManifestNeedsNoNetworkAndScenesLoadFromTheFiles) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  auto d = p->CreateResourceDownloader(10, 3);
  d->BeginDownload();
  Await(d);
  ASSERT_TRUE(d->Succeeded()) << d->Error();
  // A later run without network: nothing listens on the discard port.
  engine::PackageSystem::Destroy();
  // The same cache root is set again, so the new package finds what the earlier one downloaded.
  engine::PackageSystem::SetCacheRoot(dir / "cache");
  auto* again = engine::PackageSystem::CreatePackage("Pkg");
  engine::InitializeParameters params;
  params.Mode = PlayMode::Host;
  params.Remote = std::make_shared<assettest::TestRemote>("http://127.0.0.1:9/pkgs/Pkg",
                                                          "http://127.0.0.1:9/x");
  Await(again->InitializeAsync(params));
  // The trailing underscore keeps the member version visible, which holds the published version.
  auto version_ = again->RequestPackageVersionAsync();
  Await(version_);
  EXPECT_FALSE(version_->Succeeded()) << "no server answers";
  // The version request failed, but a version that is already known still loads, because its
  // manifest lies in the cache.
  UpdateManifest(again);
  EXPECT_TRUE(again->MissingFiles().empty());
  auto load = again->LoadSceneAsync("Assets/HotUpdate/Native/A/A.scene.json");
  Await(load);
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  Step();
  EXPECT_NE(engine.Find("Root"), nullptr);
  // The instance goes by Placed, the name given in the scene, and not by Part, the name in the
  // prefab. Inner comes from the prefab's children.
  EXPECT_NE(engine.Find("Placed/Inner"), nullptr) << "prefabs resolve beside the scene file";
  // No file of the package has this location, so the load must finish with an error instead of
  // waiting.
  auto missing = again->LoadSceneAsync("Assets/HotUpdate/Native/B/B.scene.json");
  Await(missing);
  EXPECT_FALSE(missing->Succeeded());
}

TEST_F(ResourcePackageTest, InstallingAnotherAppVersionClearsTheCachedManifests) {
  ResourcePackage* p = Host();
  UpdateManifest(p);
  const std::string manifest = dir / ("cache/Pkg/manifests/" + version + ".json");
  ASSERT_TRUE(assettest::Exists(manifest));
  engine::PackageSystem::Destroy();
  engine::PackageSystem::SetCacheRoot(dir / "cache");
  // The app version has not changed between the two runs, so this second set-up must leave the
  // manifest alone.
  ResourcePackage* same = Host();
  EXPECT_TRUE(assettest::Exists(manifest)) << "the same app version keeps its cache";
  (void)same;
  engine::PackageSystem::Destroy();
  engine::PackageSystem::SetCacheRoot(dir / "cache");
  // The app version is set before the package is created again, because the set-up in Host is
  // where the cache is compared and cleared.
  engine::PackageSystem::SetAppVersion("99.0.0");
  Host();
  EXPECT_FALSE(assettest::Exists(manifest));
}

TEST_F(ResourcePackageTest, OfflineModePlaysTheBuiltInTreeWithoutTheNetwork) {
  // With the server stopped, any step that still needed the network would fail.
  server->Stop();
  auto* p = engine::PackageSystem::CreatePackage("Pkg");
  engine::InitializeParameters params;
  params.Mode = PlayMode::Offline;
  // The built-in tree has the layout that the builder publishes, version file included, so the
  // version can be read from it without a remote address.
  params.BuiltinRoot = dir / "tree/pkgs/Pkg";
  Await(p->InitializeAsync(params));
  ASSERT_TRUE(p->IsInitialized()) << p->InitializeError();
  auto v = p->RequestPackageVersionAsync();
  Await(v);
  ASSERT_TRUE(v->Succeeded()) << v->Error();
  EXPECT_EQ(v->PackageVersion, version);
  UpdateManifest(p);
  EXPECT_TRUE(assettest::Exists(dir / ("cache/Pkg/manifests/" + version + ".json")))
      << "manifest copied into the cache";
  EXPECT_TRUE(p->MissingFiles().empty());
  auto load = p->LoadSceneAsync("Assets/HotUpdate/Native/A/A.scene.json");
  Await(load);
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  // The manifest still lists this file, and loading the manifest again makes the package notice
  // that it is gone.
  std::filesystem::remove(dir / ("tree/pkgs/Pkg/" + version + "/Data/file1.bin"));
  UpdateManifest(p);
  auto d = p->CreateResourceDownloader(10, 3);
  EXPECT_EQ(d->TotalDownloadCount(), 1);
  d->BeginDownload();
  // No Await stands before this check: with nowhere to download from, the downloader has not
  // succeeded when BeginDownload returns.
  EXPECT_FALSE(d->Succeeded()) << "nothing is downloaded in the offline mode";
}

TEST_F(ResourcePackageTest, WebModeKeepsFilesOnlyForTheSession) {
  auto* p = engine::PackageSystem::CreatePackage("Pkg");
  engine::InitializeParameters params;
  params.Mode = PlayMode::Web;
  params.Remote = std::make_shared<assettest::TestRemote>(server->BaseUrl() + "/pkgs/Pkg",
                                                          server->BaseUrl() + "/fallback/pkgs/Pkg");
  // The old file is planted before the set-up, which has to empty the session folder. Otherwise
  // files of an earlier run would pass into this one.
  assettest::WriteFile(dir / "cache/@session/Pkg/files/old/x.bin", "left from an earlier run");
  Await(p->InitializeAsync(params));
  ASSERT_TRUE(p->IsInitialized()) << p->InitializeError();
  EXPECT_FALSE(assettest::Exists(dir / "cache/@session/Pkg/files/old/x.bin"));
  UpdateManifest(p);
  EXPECT_FALSE(assettest::Exists(dir / ("cache/Pkg/manifests/" + version + ".json")))
      << "no persistent cache";
  auto d = p->CreateResourceDownloader(10, 3);
  d->BeginDownload();
  Await(d);
  ASSERT_TRUE(d->Succeeded()) << d->Error();
  // The scene loads from the session's files, although nothing was written to the persistent
  // cache.
  auto load = p->LoadSceneAsync("Assets/HotUpdate/Native/A/A.scene.json");
  Await(load);
  EXPECT_TRUE(load->Succeeded()) << load->Error();
}

TEST_F(ResourcePackageTest, SimulateModeLoadsTheSourceFolder) {
  auto* p = engine::PackageSystem::CreatePackage("Pkg");
  engine::InitializeParameters params;
  params.Mode = PlayMode::EditorSimulate;
  // This is the source folder itself, not the published tree, so a scene loads without a version
  // request, a manifest or a download.
  params.SimulateRoot = dir / "src";
  Await(p->InitializeAsync(params));
  ASSERT_TRUE(p->IsInitialized()) << p->InitializeError();
  auto load = p->LoadSceneAsync("Assets/HotUpdate/Native/A/A.scene.json");
  Await(load);
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  // The location starts with the valid address root but climbs out behind it. It is refused at
  // once, so the operation is already done without an Await.
  auto outside = p->LoadSceneAsync("Assets/HotUpdate/../../etc/passwd");
  EXPECT_TRUE(outside->IsDone());
  EXPECT_FALSE(outside->Succeeded());
  // The server is running but is never asked for a version in this mode.
  EXPECT_EQ(server->Hits("/pkgs/Pkg/Pkg.version"), 0);
}

}  // namespace
