// The preference wrapper as screens use it: defaults for absent keys, deletes, and values that
// outlive a restart of the app.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/framework/tools/LocalPrefs.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using tools_test::AppToolsFixture;

// Drives the static LocalPrefs calls against a store kept in the fixture's data folder. Restart
// closes the shared store, so the next call has to open it again from its file; a check before
// Restart may be answered from memory, while one after it proves what was written. The last two
// tests move the persistent data path instead, to show that the store follows it and how it
// behaves where no file can be made.
class LocalPrefsTest : public AppToolsFixture {
 protected:
  // What a new run of the app sees: the store is read again from its file.
  void Restart() { engine::PrefStore::CloseShared(); }
};

TEST_F(LocalPrefsTest, AbsentKeysGiveTheirDefaults) {
  EXPECT_EQ(LocalPrefs::GetString("MyUserStatement"), "");
  EXPECT_EQ(LocalPrefs::GetString("HomeUserName", "小明"), "小明");
  EXPECT_EQ(LocalPrefs::GetInt("FatigueAge"), 0);
  EXPECT_EQ(LocalPrefs::GetInt("AstiSelfTestYear", 1), 1);
  EXPECT_EQ(LocalPrefs::GetFloat("FatigueResultLeft"), 0.0f);
  EXPECT_EQ(LocalPrefs::GetFloat("FatigueResultLeft", 4.5f), 4.5f);
  EXPECT_FALSE(LocalPrefs::HasKey("MyUserStatement"));
}

TEST_F(LocalPrefsTest, DeleteKeyBringsTheDefaultsBack) {
  LocalPrefs::SetString("BackScene", "EyeCare");
  LocalPrefs::SetInt("0VisualTestLastIndex", 7);
  ASSERT_TRUE(LocalPrefs::HasKey("BackScene"));
  LocalPrefs::DeleteKey("BackScene");
  // Deleting a key that was never written is harmless.
  LocalPrefs::DeleteKey("never-written");
  EXPECT_FALSE(LocalPrefs::HasKey("BackScene"));
  EXPECT_EQ(LocalPrefs::GetString("BackScene"), "");
  EXPECT_EQ(LocalPrefs::GetString("BackScene", "HomePage"), "HomePage");
  EXPECT_EQ(LocalPrefs::GetInt("0VisualTestLastIndex"), 7);
  // Repeats the checks on the reopened store: the delete has to have reached the file, and the
  // other key has to have survived it.
  Restart();
  EXPECT_FALSE(LocalPrefs::HasKey("BackScene"));
  EXPECT_EQ(LocalPrefs::GetInt("0VisualTestLastIndex"), 7);
}

TEST_F(LocalPrefsTest, ValuesOutliveARestartUnchanged) {
  LocalPrefs::SetString("MyUserAutomaticLogin", R"({"phone":"13800000000","token":"t"})");
  LocalPrefs::SetInt("HomePageGameVersion", 12);
  // The sum is compared with exact equality after the restart, so the store must keep every bit of
  // the float; a value saved as short decimal text could come back different.
  LocalPrefs::SetFloat("FatigueResultRight", 0.1f + 0.2f);
  LocalPrefs::SetString("HomeUserName", "视力小达人");
  Restart();
  EXPECT_EQ(LocalPrefs::GetString("MyUserAutomaticLogin"),
            R"({"phone":"13800000000","token":"t"})");
  EXPECT_EQ(LocalPrefs::GetInt("HomePageGameVersion"), 12);
  EXPECT_EQ(LocalPrefs::GetFloat("FatigueResultRight"), 0.1f + 0.2f);
  EXPECT_EQ(LocalPrefs::GetString("HomeUserName"), "视力小达人");
  EXPECT_TRUE(LocalPrefs::HasKey("HomeUserName"));
}

TEST_F(LocalPrefsTest, DeleteAllEmptiesTheStoreForGood) {
  LocalPrefs::SetInt("a", 1);
  LocalPrefs::SetString("b", "2");
  LocalPrefs::DeleteAll();
  EXPECT_FALSE(LocalPrefs::HasKey("a"));
  // Without the restart, a store emptied only in memory would pass.
  Restart();
  EXPECT_FALSE(LocalPrefs::HasKey("b"));
}

TEST_F(LocalPrefsTest, TheStoreIsOneFileInThePersistentDataFolder) {
  LocalPrefs::SetInt("x", 1);
  // Nothing asks for a save, so a single set is enough to create the file.
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
  // Another data folder is another store.
  tools_test::TempFolder other;
  // The path changes without closing the store by hand; the next call must notice it, and
  // switching back must find x again.
  engine::Application::SetPersistentDataPath(other.Path());
  EXPECT_FALSE(LocalPrefs::HasKey("x"));
  engine::Application::SetPersistentDataPath(data.Path());
  EXPECT_EQ(LocalPrefs::GetInt("x"), 1);
}

TEST_F(LocalPrefsTest, ASecretValueNeverReachesTheLogWhenAWriteFails) {
  // A regular file stands where a parent folder is needed, so blocked/sub can't be created and the
  // store has no place to write.
  std::ofstream(data / "blocked") << "a file where the data folder should be";
  engine::Application::SetPersistentDataPath(data / "blocked/sub");
  tools_test::LogRecorder log;
  LocalPrefs::SetString("MyUserAutomaticLogin", "token-SECRET-123");
  EXPECT_EQ(LocalPrefs::GetString("MyUserAutomaticLogin"), "token-SECRET-123")
      << "the value is still read back in this run";
  // Requires at least one error first; with an empty log the loop below would pass without
  // checking anything.
  ASSERT_FALSE(log.Of(engine::LogType::Error).empty());
  for (auto& l : log.Lines) EXPECT_EQ(l.Message.find("SECRET"), std::string::npos) << l.Message;
}

}  // namespace
