// Whole-file reads and writes, folder housekeeping with its log texts, and file size texts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/framework/tools/FileUtility.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
namespace fs = std::filesystem;
using F = UtilityTool::FileUtility;
using engine::LogType;

// Exercises whole-file reads and writes, folder creation and deletion, and size texts on a real
// disk, with a TempFolder made by each test that writes. Bytes views a string's memory without
// copying it, so the string must outlive the call it is passed to. Slurp reads the disk without
// FileUtility, which lets a test see the raw bytes where ReadAllText would alter them. A
// LogRecorder is created just before the calls whose log lines are counted, so that setup writes
// stay out of the count.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Opens in binary so that no byte is translated. A file that can't be opened gives an empty
// string, which the kill test below would report as a partial file of 0 bytes.
std::string Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileUtility, WritesCreateTheirFolderReplaceTheFileAndLeaveNoTemporaryFile) {
  tools_test::TempFolder dir;
  std::string file = dir / "a/b/c.txt";
  ASSERT_TRUE(F::WriteAllText(file, "第一版"));
  EXPECT_EQ(F::ReadAllText(file), "第一版");
  ASSERT_TRUE(F::WriteAllText(file, "2"));
  EXPECT_EQ(F::ReadAllText(file), "2");
  // ReadAllText drops a byte-order mark and would hide one here, so the raw bytes are compared.
  EXPECT_EQ(Slurp(file), "2") << "no byte-order mark is written";

  std::string bin = dir / "x/data.bin";
  // The explicit length of 4 is needed because the payload begins with a zero byte; built from the
  // literal alone, the string would be empty.
  std::string payload("\0\1\2\xff", 4);
  ASSERT_TRUE(F::WriteAllBytes(bin, Bytes(payload)));
  auto back = F::ReadAllBytes(bin);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::string(back->begin(), back->end()), payload);

  // Walks both trees made above, a/b and x, after first writes and an overwrite, so a leftover
  // from either kind of write is found.
  for (auto& e : fs::recursive_directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(FileUtility, ReadsOfMissingFiles) {
  EXPECT_EQ(F::ReadAllText("/nonexistent/lumi/a.txt"), "");
  EXPECT_FALSE(F::ReadAllBytes("/nonexistent/lumi/a.txt").has_value());
  tools_test::TempFolder dir;
  EXPECT_FALSE(F::ReadAllBytes(dir.Path()).has_value()) << "a folder is not a file";
  std::string empty = dir / "empty";
  // The temporary stream creates a file of zero bytes. Its read must give a value that holds no
  // bytes, which callers can tell apart from the missing value of an absent file.
  std::ofstream(empty).close();
  ASSERT_TRUE(F::ReadAllBytes(empty).has_value());
  EXPECT_TRUE(F::ReadAllBytes(empty)->empty());
}

TEST(FileUtility, ReadAllTextDropsAByteOrderMark) {
  tools_test::TempFolder dir;
  std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF{\"a\":1}";
  EXPECT_EQ(F::ReadAllText(dir / "bom.txt"), "{\"a\":1}");
}

TEST(FileUtility, AFailedWriteSaysSoAndKeepsTheOldFile) {
  tools_test::TempFolder dir;
  std::string file = dir / "keep.txt";
  ASSERT_TRUE(F::WriteAllText(file, "old"));
  tools_test::LogRecorder log;
  // Two targets that can't become files: an existing folder, and a path whose parent is a regular
  // file. The second also must not turn keep.txt into a folder to make room for the child.
  EXPECT_FALSE(F::WriteAllText(dir.Path(), "over a folder"));
  EXPECT_FALSE(F::WriteAllText(file + "/child", "under a file"));
  // One error for each failed write, not one for each step that failed inside it.
  EXPECT_EQ(log.Of(LogType::Error).size(), 2u);
  EXPECT_EQ(F::ReadAllText(file), "old");
}

// A writer killed at a random moment leaves the old or the new file whole, never a part.
TEST(FileUtility, AKilledWriterNeverLeavesHalfAFile) {
  // The parent reads the file while a forked child keeps overwriting it, then kills the child and
  // reads again. Replacing a file in one step, rather than writing into it, is what lets both
  // kinds of read find a whole version.
  tools_test::TempFolder dir;
  std::string file = dir / "cache.bin";
  // Each version is 256 KiB of a single letter, so a short file or a mix of the two equals neither
  // string.
  const std::string a(256 << 10, 'a'), b(256 << 10, 'b');
  ASSERT_TRUE(F::WriteAllBytes(file, Bytes(a)));
  // The wait grows by 7 ms a round (20, 27, 34, 41 ms), so that the kill lands at different points
  // of a write.
  for (int round = 0; round < 4; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child never returns into the test runner and only the kill
      // ends it. The first write is b, the second a, and so on in turn.
      for (int i = 0;; ++i) F::WriteAllBytes(file, Bytes(i % 2 ? a : b));
    }
    ::usleep(20000 + 7000 * round);
    // Reads during the writes see whole versions too.
    for (int i = 0; i < 3; ++i) {
      std::string seen = Slurp(file);
      EXPECT_TRUE(seen == a || seen == b) << "partial file of " << seen.size() << " bytes";
    }
    ::kill(child, SIGKILL);
    // Waiting for the child comes before the last read: once it is reaped, no write can still be
    // under way and the file has settled.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string after = Slurp(file);
    EXPECT_TRUE(after == a || after == b) << "partial file of " << after.size() << " bytes";
  }
}

TEST(FileUtility, FoldersAndSizes) {
  tools_test::TempFolder dir;
  ASSERT_TRUE(F::CreateDirectory(dir / "d1/d2"));
  EXPECT_TRUE(fs::is_directory(dir / "d1/d2"));
  ASSERT_TRUE(F::CreateFileDirectory(dir / "d3/file.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "d3"));
  // Only the folder part of the path is created; the file itself is left to the caller.
  EXPECT_FALSE(fs::exists(dir / "d3/file.txt"));

  F::WriteAllText(dir / "d1/one.txt", std::string(10, 'x'));
  F::WriteAllText(dir / "d1/d2/two.txt", std::string(32, 'x'));
  EXPECT_EQ(F::GetFileSize(dir / "d1/one.txt"), 10);
  // 10 bytes in d1 plus 32 in d1/d2 give 42, so subfolders count.
  EXPECT_EQ(F::GetFolderSize(dir / "d1"), 42);
  EXPECT_EQ(F::GetFolderSize(dir / "missing"), 0);
  // Recording starts after the missing folder's size was asked for, so the single error belongs to
  // GetFileSize, whose -1 can't be mistaken for an empty file's 0.
  tools_test::LogRecorder log;
  EXPECT_EQ(F::GetFileSize(dir / "missing.txt"), -1);
  EXPECT_EQ(log.Of(LogType::Error).size(), 1u);
}

TEST(FileUtility, DeleteDirectoryTakesReadOnlyContentsToo) {
  tools_test::TempFolder dir;
  F::WriteAllText(dir / "tree/locked/file.txt", "x");
  // The folder's mode 0500 is the harder obstacle: on POSIX, removing an entry needs write
  // permission on its folder, so an ordinary user's delete has to change the mode first.
  ASSERT_EQ(::chmod((dir / "tree/locked/file.txt").c_str(), 0400), 0);
  ASSERT_EQ(::chmod((dir / "tree/locked").c_str(), 0500), 0);
  EXPECT_TRUE(F::DeleteDirectory(dir / "tree"));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  // A folder that doesn't exist counts as deleted.
  EXPECT_TRUE(F::DeleteDirectory(dir / "never-there"));
}

TEST(FileUtility, DeleteAllFilesInFolderLogsEachFileAndKeepsSubfolders) {
  tools_test::TempFolder dir;
  std::string folder = dir / "cache";
  F::WriteAllText(folder + "/a.png", "a");
  F::WriteAllText(folder + "/b.mp3", "b");
  F::WriteAllText(folder + "/sub/c.txt", "c");
  tools_test::LogRecorder log;
  F::DeleteAllFilesInFolder(folder);
  // The comparison covers order as well: a.png, then b.mp3, then the closing line. sub/c.txt is
  // neither deleted nor mentioned.
  EXPECT_EQ(log.Of(LogType::Info),
            (std::vector<std::string>{"已删除文件: " + folder + "/a.png",
                                      "已删除文件: " + folder + "/b.mp3",
                                      "文件夹 " + folder + " 下的所有文件已删除完毕"}));
  EXPECT_FALSE(fs::exists(folder + "/a.png"));
  EXPECT_TRUE(fs::exists(folder + "/sub/c.txt"));

  tools_test::LogRecorder missing;
  F::DeleteAllFilesInFolder(dir / "nope");
  EXPECT_EQ(missing.Of(LogType::Error),
            std::vector<std::string>{"文件夹不存在: " + (dir / "nope")});
}

TEST(FileUtility, SaveFileStreamWritesOnlyPlainNames) {
  tools_test::TempFolder dir;
  ASSERT_TRUE(F::SaveFileStream(dir / "out", "pic.png", Bytes("png")));
  EXPECT_EQ(F::ReadAllText(dir / "out/pic.png"), "png");
  ASSERT_TRUE(F::SaveFileStream(dir / "out", "pic.png", Bytes("v2")));
  EXPECT_EQ(F::ReadAllText(dir / "out/pic.png"), "v2");
  tools_test::LogRecorder log;
  // A name is refused if it is empty, a dot entry or holds a slash, since joined to the folder it
  // would name something other than a file directly inside it.
  for (const char* bad : {"../escape.png", "..", ".", "", "a/b.png"})
    EXPECT_FALSE(F::SaveFileStream(dir / "out", bad, Bytes("x"))) << bad;
  EXPECT_FALSE(fs::exists(dir / "escape.png"));
}

TEST(FileUtility, FormatFileSize) {
  // The unit is chosen from the byte count before rounding: 1048575 is below 1048576, so it stays
  // in KB, and 1023.999 rounds to 1024.00. For 1152, 1152 / 1024 = 1.125 must give 1.13, where
  // rounding half to even would give 1.12.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {-5, "-5 B"},
      {1024, "1.00 KB"},
      {1152, "1.13 KB"},  // 1.125 exactly: half away from zero
      {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"},
      {1572864, "1.50 MB"},
      {1073741823, "1024.00 MB"},
      {1073741824, "1.00 GB"},
      {5368709120, "5.00 GB"},
  };
  for (auto [bytes, text] : cases) EXPECT_EQ(F::FormatFileSize(bytes), text) << bytes;
}

}  // namespace
