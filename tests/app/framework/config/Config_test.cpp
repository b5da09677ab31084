// App state and endpoint settings: absent strings, settings precedence, derived addresses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/framework/config/GameStatic.h"
#include "app/framework/config/HttpsConfig.h"
#include "app/framework/config/PathStatic.h"
#include "engine/platform/Settings.h"

namespace {

// Checks how the app's static configuration is worked out: nullable state strings, which settings
// source wins, and the addresses and folders built from the result. The settings store, the
// environment and the GameStatic fields are process-wide, so the teardown puts them back after
// each test. HttpsConfig and PathStatic are not reset there, so tests call ApplySettings or Init
// before they read values derived from them.
class ConfigTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Settings::Instance().Clear();
    for (auto* v : {"LUMI_API_BASE", "LUMI_CONTENT_BASE"}) unsetenv(v);
    GameStatic::ResetForTests();
  }
};

TEST_F(ConfigTest, AbsentStringsStayDistinctFromEmpty) {
  EXPECT_FALSE(GameStatic::User_token.has_value());
  EXPECT_TRUE(IsNullOrEmpty(GameStatic::User_token));
  // Str turns an absent string into an empty one, so the sum is plain "x".
  EXPECT_EQ("x" + Str(GameStatic::User_phone), "x");
  GameStatic::User_token = "";
  EXPECT_TRUE(GameStatic::User_token.has_value());
  EXPECT_TRUE(IsNullOrEmpty(GameStatic::User_token));
  EXPECT_EQ(GameStatic::UpdateMode, UpdateMode::OfflinePlayMode);
}

TEST_F(ConfigTest, SettingsComeFromEnvironmentThenFileThenDefault) {
  auto dir = std::filesystem::temp_directory_path() / "lumi-config-test";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadFile reads it.
  std::ofstream(dir / "settings.json")
      << R"({"api_base": "https://file.example", "content_base": "https://c.example/"})";
  auto& s = engine::Settings::Instance();
  ASSERT_TRUE(s.LoadFile((dir / "settings.json").string()));
  setenv("LUMI_API_BASE", "https://env.example/", 1);
  HttpsConfig::ApplySettings();
  EXPECT_EQ(HttpsConfig::ComFormalUrl, "https://env.example");
  EXPECT_EQ(HttpsConfig::FormalUrl, "https://env.example/app");
  // The test sets no variable for the content base, so the file's value counts here even while the
  // API base comes from the environment.
  EXPECT_EQ(HttpsConfig::ResourceUrl, "https://c.example/QelShuXue");
  unsetenv("LUMI_API_BASE");
  HttpsConfig::ApplySettings();
  EXPECT_EQ(HttpsConfig::ComFormalUrl, "https://file.example");
  s.Clear();
  HttpsConfig::ApplySettings();
  // Searching backwards from position 0 can match only at the start, so 0 means the prefix is
  // there.
  EXPECT_EQ(HttpsConfig::ComFormalUrl.rfind("https://", 0), 0u) << "the compiled-in default is TLS";
  std::ofstream(dir / "broken.json") << "{not json";
  EXPECT_FALSE(s.LoadFile((dir / "broken.json").string()));
  EXPECT_TRUE(s.LoadFile((dir / "missing.json").string())) << "a missing file means defaults";
}

TEST_F(ConfigTest, ContentFolderAppearsExactlyOnce) {
  for (const char* base : {"https://c.example", "https://c.example/", "https://c.example/QelShuXue",
                           "https://c.example/QelShuXue/"}) {
    SCOPED_TRACE(base);
    engine::Settings::Instance().Set("content_base", base);
    HttpsConfig::ApplySettings();
    EXPECT_EQ(HttpsConfig::ResourceUrl, "https://c.example/QelShuXue");
  }
}

TEST_F(ConfigTest, TheBlankAtTheEndOfAPathNeverReachesARequest) {
  HttpsConfig::ApplySettings();
  std::string url = HttpsConfig::Url(HttpsConfig::FormalUrl, HttpsConfig::ModifyPassword);
  // Whole strings are compared, so a blank left at the end would fail.
  EXPECT_EQ(url, HttpsConfig::FormalUrl + "/forget_password");
  EXPECT_EQ(HttpsConfig::Url(HttpsConfig::ComFormalUrl, HttpsConfig::ClassicCase),
            HttpsConfig::ComFormalUrl + "/app/classicCaseList");
}

TEST_F(ConfigTest, CacheFoldersHangOffThePersistentFolder) {
  PathStatic::PersistentDataPath::Init("/data/lumi");
  EXPECT_EQ(PathStatic::PersistentDataPath::TEXTUREFILE, "/data/lumi/texturefile");
  EXPECT_EQ(PathStatic::PersistentDataPath::BUNDLEFILE, "/data/lumi/assetpak");
  EXPECT_EQ(PathStatic::PersistentDataPath::DATAPACKET, "/data/lumi/datapacket");
  EXPECT_EQ(PathStatic::Resources::NATIVESCENECONFIG, "DataAsset/NativeSceneConfig");
  EXPECT_EQ(PathStatic::Resources::OLDALLRASTERDATA, "TextData/OldAllRasterData");
}

}  // namespace
