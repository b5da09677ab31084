// The preference store: values come back exactly after a restart, the file is private, a write
// survives a killed process, and an unreadable file is set aside instead of stopping the app.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a folder of its own and collects the warnings logged meanwhile. The store itself
// is created by each test, since when it opens and closes is part of what is tested.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumi-prefstore-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the name is
    // copied only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = dir + "/prefs.sqlite";
    logId = Log::AddHandler([this](const std::string& m, const std::string&, LogType t) {
      if (t == LogType::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The handler captured this fixture, so it must be gone before the fixture is destroyed.
    Log::RemoveHandler(logId);
    fs::remove_all(dir);
  }
  static std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteFile(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Finds the database files that were set aside. Their -wal and -shm companions are left out, so
  // one damaged store counts as one entry.
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        out.push_back(e.path().string());
    }
    return out;
  }

  std::string dir, path;
  int logId = 0;
  std::vector<std::string> warnings;
};

// Floats are compared by their bits, because == calls -0.0 and 0.0 equal and a NaN unequal to
// itself.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

TEST_F(PrefStoreTest, EveryValueComesBackUnchangedAfterARestart) {
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"zero", 0},
      {"minus", -1},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"score", 1234}};
  // Values that a detour through decimal text or a plain comparison could lose: rounded fractions,
  // the sign of zero, the smallest denormal, an infinity and a NaN with extra bits set.
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nanPayload", std::bit_cast<float>(0x7fc12345u)},
      {"acuity", 4.9f}};
  // The quotes and semicolons would break an SQL statement put together from the text. The
  // explicit length of 3 keeps the NUL and the letter after it.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"chinese", "视力测试 4.9"},
      {"json", R"({"phone":"13800000000","token":"a'b\"c; DROP TABLE prefs;--"})"},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      {"key with 'quote' and ; chars", "v"}};
  {
    // The block ends the first store before the second opens the same file, which stands for a
    // restart.
    PrefStore s(path);
    for (auto& [k, v] : ints) ASSERT_TRUE(s.SetInt(k, v)) << k;
    for (auto& [k, v] : floats) ASSERT_TRUE(s.SetFloat(k, v)) << k;
    for (auto& [k, v] : strings) ASSERT_TRUE(s.SetString(k, v)) << k;
  }
  PrefStore again(path);
  for (auto& [k, v] : ints) EXPECT_EQ(again.GetInt(k), v) << k;
  for (auto& [k, v] : floats) {
    auto got = again.GetFloat(k);
    ASSERT_TRUE(got.has_value()) << k;
    EXPECT_EQ(Bits(*got), Bits(v)) << k;
  }
  for (auto& [k, v] : strings) EXPECT_EQ(again.GetString(k), v) << k;
  EXPECT_TRUE(again.MovedAsidePath().empty());
}

TEST_F(PrefStoreTest, AKeyAnswersOnlyToTheTypeItLastHeld) {
  {
    PrefStore s(path);
    s.SetInt("k", 5);
    // A key has one value whatever its type, so the text replaces the number, and asking for the
    // old type gives nothing rather than a converted value.
    s.SetString("k", "five");
    EXPECT_FALSE(s.GetInt("k").has_value());
    EXPECT_FALSE(s.GetFloat("k").has_value());
    EXPECT_EQ(s.GetString("k"), "five");
  }
  PrefStore again(path);
  EXPECT_TRUE(again.Has("k"));
  EXPECT_FALSE(again.GetInt("k").has_value());
  EXPECT_EQ(again.GetString("k"), "five");
}

TEST_F(PrefStoreTest, DeletesLastAcrossRestarts) {
  {
    PrefStore s(path);
    s.SetInt("a", 1);
    s.SetFloat("b", 2.5f);
    s.SetString("c", "three");
    ASSERT_TRUE(s.Delete("a"));
    // Deleting a key that was never written counts as success.
    ASSERT_TRUE(s.Delete("never-written"));
    EXPECT_FALSE(s.Has("a"));
    EXPECT_TRUE(s.Has("b"));
  }
  {
    PrefStore s(path);
    EXPECT_FALSE(s.Has("a"));
    EXPECT_EQ(s.GetFloat("b"), 2.5f);
    ASSERT_TRUE(s.DeleteAll());
    EXPECT_FALSE(s.Has("b"));
  }
  PrefStore s(path);
  EXPECT_FALSE(s.Has("b"));
  EXPECT_FALSE(s.Has("c"));
  s.SetInt("after", 1);
  EXPECT_TRUE(s.Has("after"));
}

TEST_F(PrefStoreTest, OpensOnFirstUseAndOnlyItsUserMayReadIt) {
  mode_t old = ::umask(0);  // even a permissive umask must not widen the file
  PrefStore s(path);
  // The constructor does not touch the disk. The Has call on the next line is what creates the
  // file.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(s.Has("x"));
  ASSERT_TRUE(fs::exists(path));
  s.SetString("token", "secret");
  ::umask(old);
  for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
    // SQLite creates the two companion files as it needs them, so they are checked only where they
    // exist.
    if (!fs::exists(p)) continue;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
  }
}

TEST_F(PrefStoreTest, AnExistingFileWithWiderRightsIsNarrowed) {
  { PrefStore(path).SetInt("a", 1); }
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  PrefStore s(path);
  // The store opens on first use, so this read is also what narrows the rights. They have to be
  // looked at after it.
  EXPECT_EQ(s.GetInt("a"), 1);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A child process writes keys one after another and reports each write once Set returned; the
// parent kills it with SIGKILL in mid-stream. Every reported write must be in the file, in both
// durability modes.
TEST_F(PrefStoreTest, AWriteThatReturnedSurvivesSigkill) {
  for (auto mode : {PrefStore::Durability::Process, PrefStore::Durability::Device}) {
    const bool device = mode == PrefStore::Durability::Device;
    const std::string file = dir + (device ? "/device.sqlite" : "/process.sqlite");
    const int32_t wanted = device ? 40 : 150;
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(acks[0]);
      // Opened after the fork, because an SQLite connection must not be carried into a child
      // process.
      PrefStore s(file, mode);
      for (int32_t i = 0;; ++i) {
        // Both keys are written before the number is reported, so a reported i vouches for "n"
        // plus i and for "last".
        bool ok = s.SetInt("n" + std::to_string(i), i * 7) &&
                  s.SetString("last", "value " + std::to_string(i));
        // _exit skips the test framework's clean-up, which belongs to the parent. The codes 3 and
        // 4 tell a failed write to the store from a failed report.
        if (!ok) ::_exit(3);
        // Writes this small to a pipe are not split, so the parent never reads half a number.
        if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(acks[1]);
    // The read loops end when the pipe reports its end. That needs the parent's own copy of the
    // write end closed, as above, or the second loop would wait forever.
    int32_t last = -1, got = 0;
    while (last < wanted && ::read(acks[0], &got, sizeof got) == sizeof got) last = got;
    ::kill(child, SIGKILL);
    // Acknowledgements already in the pipe are writes that returned before the kill.
    while (::read(acks[0], &got, sizeof got) == sizeof got) last = got;
    ::close(acks[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that gave up by itself exited with a code and was not killed. The test would then
    // say nothing about a kill in mid-stream.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_GE(last, wanted);

    PrefStore s(file);
    for (int32_t i = 0; i <= last; ++i)
      ASSERT_EQ(s.GetInt("n" + std::to_string(i)), i * 7) << i << (device ? " device" : " process");
    auto lastText = s.GetString("last");
    ASSERT_TRUE(lastText.has_value());
    // The child may have written one more pair after its last report, never fewer.
    EXPECT_TRUE(*lastText == "value " + std::to_string(last) ||
                *lastText == "value " + std::to_string(last + 1))
        << *lastText;
    EXPECT_TRUE(s.MovedAsidePath().empty());
  }
}

TEST_F(PrefStoreTest, FlushPutsTheLogIntoTheFile) {
  PrefStore s(path);
  for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i);
  // Shows that the writes are still in the log. Without this the copy below could hold them even
  // if Flush did nothing.
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  ASSERT_TRUE(s.Flush());
  // After the checkpoint the main file alone holds every value.
  std::string copy = dir + "/copy.sqlite";
  // Only the main file is copied, without its -wal file, so whatever Flush left in the log would
  // be missing from the copy.
  fs::copy_file(path, copy);
  PrefStore c(copy);
  EXPECT_EQ(c.GetInt("k49"), 49);
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// Make returns the bytes that the test then writes to the path. It is given the path so that it
// can build a real store there first.
struct CorruptCase {
  const char* Name;
  std::string (*Make)(const std::string& path);
};

const CorruptCase CORRUPT_CASES[] = {
    {"ShortGarbage", [](const std::string&) { return std::string("not a db!!"); }},
    {"PageOfGarbage", [](const std::string&) { return RandomBytes(8192, 1); }},
    {"HeaderThenGarbage",
     [](const std::string&) {
       // The length of 16 includes the NUL that ends SQLite's file signature. With 8176 random
       // bytes the file has 8192, and it passes a look at the signature alone.
       return std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2);
     }},
    {"StoreWithDamagedPages",
     [](const std::string& p) {
       // A real store with enough rows for several pages, whose later pages are then overwritten.
       {
         PrefStore s(p);
         // The values alone take 400 times 64 = 25600 bytes, well beyond the first 4096 that are
         // left intact below.
         for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(64, 'v'));
       }
       std::ifstream in(p, std::ios::binary);
       std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
       // The first 4096 bytes keep the signature and the start of the database, so the damage is
       // met only when later parts are read. The pattern changes with the position: byte 4096
       // becomes 0xA5 and byte 4097 becomes 0xBA.
       for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
       return bytes;
     }},
};

class PrefStoreCorruptTest : public PrefStoreTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefStoreCorruptTest, IsMovedAsideAndTheStoreStartsEmpty) {
  std::string bytes = GetParam().Make(path);
  // Companion files left by Make belong to the earlier content, and SQLite could replay such a log
  // over the bytes under test. Removing a file that is not there is no error.
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  WriteFile(path, bytes);

  PrefStore s(path);
  // This first use opens the file, finds the damage and moves it aside. The checks below depend on
  // it having run.
  EXPECT_FALSE(s.Has("key1"));
  EXPECT_EQ(s.GetInt("anything"), std::nullopt);
  ASSERT_TRUE(s.IsOpen());
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(s.MovedAsidePath(), aside[0]);
  EXPECT_EQ(ReadFile(aside[0]), bytes) << "the unreadable file is kept as it was";
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find(aside[0]), std::string::npos) << warnings.back();

  ASSERT_TRUE(s.SetInt("fresh", 9));
  // A second open finds a sound file, so it must keep the new value and set nothing more aside.
  PrefStore again(path);
  EXPECT_EQ(again.GetInt("fresh"), 9);
  EXPECT_EQ(Aside().size(), 1u);
}

// The case name becomes part of the test name, so it may contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, PrefStoreCorruptTest, ::testing::ValuesIn(CORRUPT_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// The file is damaged while the store is open (another tool overwrote it): the next write moves
// it aside and writes back everything this run knows.
TEST_F(PrefStoreTest, DamageFoundAtAWriteKeepsTheValuesOfThisRun) {
  PrefStore s(path);
  for (int i = 0; i < 300; ++i) s.SetString("k" + std::to_string(i), std::string(80, 'a'));
  // Fold the log into the file so the damage below hits the pages the next write reads.
  sqlite3* raw = nullptr;
  // A second connection, while the store keeps its own open. The TRUNCATE checkpoint copies the
  // log into the main file and empties it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  {
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::string junk = RandomBytes(64 * 1024, 3);
    // Overwrites 64 KiB from byte 4096 on and leaves the start of the file alone. The file was
    // opened without truncation, so the store's open connection now sees damaged pages in the same
    // file.
    ASSERT_EQ(::pwrite(fd, junk.data(), junk.size(), 4096), static_cast<ssize_t>(junk.size()));
    ::close(fd);
  }
  // The write itself meets the damage, sets the file aside, starts a new one and still reports
  // success.
  auto r = s.SetString("k5", "changed");
  EXPECT_TRUE(r) << (r ? "" : r.ErrorText());
  EXPECT_EQ(Aside().size(), 1u);

  PrefStore again(path);
  EXPECT_EQ(again.GetString("k5"), "changed");
  // k299 was not written again after the damage, so its value can only have come from what the
  // store held in memory.
  EXPECT_EQ(again.GetString("k299"), std::string(80, 'a'));
}

TEST_F(PrefStoreTest, AStoreThatCannotBeOpenedStillAnswersInThisRun) {
  WriteFile(dir + "/file", "x");
  PrefStore s(dir + "/file/prefs.sqlite");  // its folder is a file
  // The write reports failure because nothing reached the disk, but the value is kept in memory
  // and read back from there. Delete behaves the same way: it returns failure, and the key is gone
  // for this run.
  auto r = s.SetInt("a", 3);
  EXPECT_FALSE(r);
  EXPECT_EQ(s.GetInt("a"), 3);
  EXPECT_FALSE(s.Delete("a"));
  EXPECT_FALSE(s.Has("a"));

  PrefStore none("");
  EXPECT_FALSE(none.SetString("b", "x"));
  EXPECT_EQ(none.GetString("b"), "x");
}

}  // namespace
}  // namespace engine
