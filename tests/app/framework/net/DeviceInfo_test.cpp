/*
 * Checks the device description that VersionOSManager gives out as JSON and as text, the random
 * device id behind it, and the text memory of AppLogManager. Each value in the description carries
 * its label in front, so the tests cut the label off before they read a number or an id. The
 * manager is a singleton that keeps what it built on first use, and the id also lives in
 * LocalPrefs; a restart is therefore played by resetting the singletons and closing the store.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/framework/model/AppLogManager.h"
#include "app/framework/model/VersionOSManager.h"
#include "app/framework/tools/LocalPrefs.h"
#include "engine/platform/Screen.h"
#include "tests/app/framework/net/AppNetFixture.h"

namespace {

// Splits at each newline and also keeps what follows the last one, even if that is empty. The
// result has one entry more than the text has newlines: "a\nb" gives two, "a\n" gives "a" and "",
// and an empty text gives one empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

using DeviceInfoTest = appnet::AppNetFixture;

TEST_F(DeviceInfoTest, TheRecordTravelsInDeclarationOrderWithItsLabels) {
  // ordered_json keeps the keys as they stand in the text; the plain json type would sort them by
  // name and hide the order under test.
  auto json = nlohmann::ordered_json::parse(VersionOSManager::GetInstance().GetVersionOSInfo());
  std::vector<std::string> keys;
  for (auto& [k, v] : json.items()) {
    keys.push_back(k);
    // Numbers travel as strings too, because the label and the value share one string.
    EXPECT_TRUE(v.is_string()) << k;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"version",
                                            "platform",
                                            "productName",
                                            "deviceModel",
                                            "deviceName",
                                            "deviceType",
                                            "systemMemorySize",
                                            "operatingSystem",
                                            "deviceUniqueIdentifier",
                                            "processorType",
                                            "processorCount",
                                            "processorFrequency",
                                            "graphicsDeviceID",
                                            "graphicsDeviceName",
                                            "graphicsMemorySize",
                                            "graphicsDeviceType",
                                            "graphicsDeviceVendor",
                                            "graphicsDeviceVendorID",
                                            "graphicsDeviceVersion",
                                            "graphicsMultiThreaded",
                                            "supportedRenderTargetCount",
                                            "Screen"}));
  EXPECT_EQ(json["version"], "软件版本号:" + engine::Application::Version());
  EXPECT_EQ(json["Screen"], "显卡分辨率:" + std::to_string(engine::Screen::Width()) + "*" +
                                std::to_string(engine::Screen::Height()));
  // size() and substr both count bytes, so the multi-byte label is cut off exactly and stoi starts
  // at the first digit. It throws, and so fails the test, if no number follows.
  int memory = std::stoi(
      json["systemMemorySize"].get<std::string>().substr(std::string("系统内存（M）:").size()));
  EXPECT_GT(memory, 0);
  EXPECT_EQ(memory, VersionOSManager::GetSystemMemorySize());
  EXPECT_GT(std::stoi(json["processorCount"].get<std::string>().substr(
                std::string("CPU处理核数:").size())),
            0);
}

TEST_F(DeviceInfoTest, TheTextNamesThePhoneOfFirstUseAndThenEveryFieldInFillingOrder) {
  const std::string text = VersionOSManager::GetInstance().VersionStart();
  GameStatic::User_phone = "13500000000";  // a later login changes nothing
  // The text is built once and then kept: a phone set after the first call does not show up in the
  // second.
  EXPECT_EQ(VersionOSManager::GetInstance().VersionStart(), text);
  auto lines = Lines(text);
  // One line for the phone and one for each of the 22 fields. The ASSERT also guards the index 22
  // used below.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "用户手机:");
  EXPECT_EQ(lines[1].rfind("软件名称:", 0), 0u);
  EXPECT_EQ(lines[3].rfind("软件版本号:", 0), 0u);
  EXPECT_EQ(lines[5].rfind("显卡分辨率:", 0), 0u);
  EXPECT_EQ(lines[22].rfind("支持的渲染目标数量:", 0), 0u);
  EXPECT_NE(text.back(), '\n');
}

TEST_F(DeviceInfoTest, TheDeviceIdIsRandomAndKeptNotTheMachineId) {
  std::string first = VersionOSManager::GetInstance().Config().deviceUniqueIdentifier;
  std::string id = first.substr(std::string("设备唯一标识符:").size());
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The store holds the bare id; the label is added only in the record.
  EXPECT_EQ(LocalPrefs::GetString(VersionOSManager::DeviceIdKey), id);
  // Where this file does not exist, machineId stays empty, and the 32-character id differs from
  // that as well.
  std::ifstream machine("/etc/machine-id");
  std::string machineId;
  machine >> machineId;
  EXPECT_NE(id, machineId);
  // A new process (a fresh singleton, the store read from disk again) keeps the same id.
  SingletonResets::ResetAllForTests();
  engine::PrefStore::CloseShared();
  EXPECT_EQ(VersionOSManager::GetInstance().Config().deviceUniqueIdentifier, first);
  // Another installation (an empty store) gets another id.
  LocalPrefs::DeleteKey(VersionOSManager::DeviceIdKey);
  // The singleton still holds the old id in memory, so deleting the key shows an effect only after
  // this reset.
  SingletonResets::ResetAllForTests();
  EXPECT_NE(VersionOSManager::GetInstance().Config().deviceUniqueIdentifier, first);
}

TEST(AppLogManagerTest, RemembersExactTextsUntilCleared) {
  // This test runs without the fixture, so it clears the singletons itself.
  SingletonResets::ResetAllForTests();
  auto& m = AppLogManager::GetInstance();
  m.AddLogData("NullReference at Home");
  EXPECT_TRUE(m.IsHaveLogData("NullReference at Home"));
  // Matching is by exact text: a change of case or one trailing blank makes it another entry.
  EXPECT_FALSE(m.IsHaveLogData("nullreference at home"));
  EXPECT_FALSE(m.IsHaveLogData("NullReference at Home "));
  m.ClearLogData();
  EXPECT_FALSE(m.IsHaveLogData("NullReference at Home"));
}

}  // namespace
