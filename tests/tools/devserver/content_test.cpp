// The stand-in content server: files below the tree with exact lengths, both URL forms of the
// content folder, the fallback mount, byte ranges, and refused paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ApiHelpers.h"

namespace lumi::testing {
namespace {

namespace fs = std::filesystem;

// Fills a buffer with a repeatable pattern. The i / 256 term shifts each block of 256 by one, so
// byte 0 is 0 but byte 256 is 1; without it every block would be alike, and data read from an
// offset wrong by 256 would still match.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return s;
}

void Write(const fs::path& file, const std::string& data) {
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a server reads it.
  std::ofstream(file, std::ios::binary) << data;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The served tree lies one level below the root, with secret.txt beside it, so a path that
    // climbs a single step out has something real to reach.
    _root = fs::path(_scratch.Folder()) / "site";
    _tree = _root / "tree";
    Write(_tree / "Pakvelt/Android/100/HomePage/homepage.bundle", Bytes(300000));
    Write(_tree / "TextData/Agreement/privacy.txt", "隐私政策\n第一条");
    Write(_root / "secret.txt", "TOP-SECRET");
    fs::create_directories(_tree / "EmptyFolder");
    // Two links for the two outcomes: this one leaves the tree and must be refused. The next has a
    // relative target, resolved from the link's own folder, and stays inside.
    fs::create_symlink(_root / "secret.txt", _tree / "escape.txt");
    fs::create_symlink("TextData/Agreement/privacy.txt", _tree / "inside.txt");
    _server = std::make_unique<DevServer>(DevServer::Config{{}, _tree.string(), false});
    ASSERT_TRUE(_server->Start()) << _server->Error();
  }
  // Declared before the server and therefore destroyed after it, so the folder outlives the
  // process that serves from it.
  DevServer _scratch;  // its folder holds the tree; it never starts
  fs::path _root, _tree;
  std::unique_ptr<DevServer> _server;
};

TEST_F(ContentTest, FilesAreServedWholeWithTheirLength) {
  const std::string bundle = Bytes(300000);
  for (const char* path : {"/QelShuXue/Pakvelt/Android/100/HomePage/homepage.bundle",
                           "/Pakvelt/Android/100/HomePage/homepage.bundle",
                           "/fallback/QelShuXue/Pakvelt/Android/100/HomePage/homepage.bundle"}) {
    auto client = _server->Client();
    auto res = client->Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->get_header_value("Content-Length"), "300000") << path;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 binary bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(res->body == bundle) << path;
  }
  auto text = Get(*_server, "/QelShuXue/TextData/Agreement/privacy.txt");
  EXPECT_EQ(text.raw, "隐私政策\n第一条");
  EXPECT_EQ(text.contentType.rfind("text/plain", 0), 0u);
  EXPECT_EQ(Get(*_server, "/QelShuXue/inside.txt").raw, "隐私政策\n第一条")
      << "a link inside the tree is fine";
}

TEST_F(ContentTest, ByteRanges) {
  auto client = _server->Client();
  auto res = client->Get("/QelShuXue/Pakvelt/Android/100/HomePage/homepage.bundle",
                         {{"Range", "bytes=1000-1999"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 206);
  EXPECT_EQ(res->get_header_value("Content-Range"), "bytes 1000-1999/300000");
  // Both ends of a byte range are inclusive: 1000-1999 is 1000 bytes.
  EXPECT_TRUE(res->body == Bytes(300000).substr(1000, 1000));
}

TEST_F(ContentTest, PathsOutsideTheTreeAreRefused) {
  struct Case {
    const char* path;
    int status;
  };
  // Dot segments give 403 however they are written: plain, percent-encoded, or with encoded or
  // backward slashes. That includes "./" in front of an existing file. 404 is left for paths
  // within the tree that name no file, folders among them.
  const Case cases[] = {
      {"/QelShuXue/../secret.txt", 403},
      {"/../secret.txt", 403},
      {"/%2e%2e/secret.txt", 403},
      {"/QelShuXue/%2E%2E/%2e%2e/etc/passwd", 403},
      {"/QelShuXue/TextData/..%2f..%2f..%2fsecret.txt", 403},
      {"/QelShuXue/./TextData/Agreement/privacy.txt", 403},
      {"/escape.txt", 403},
      {"/QelShuXue/escape.txt", 403},
      {"/fallback/../secret.txt", 403},
      {"/QelShuXue/TextData\\..\\..\\secret.txt", 403},
      {"/missing.txt", 404},
      {"/QelShuXue/EmptyFolder", 404},
      {"/QelShuXue/", 404},
  };
  for (const auto& c : cases) {
    // Get adds no escaping, so the dots and percent signs reach the server as written in the
    // table.
    auto reply = Get(*_server, c.path);
    ASSERT_TRUE(reply.delivered) << c.path;
    EXPECT_EQ(reply.status, c.status) << c.path;
    EXPECT_EQ(reply.raw.find("TOP-SECRET"), std::string::npos) << c.path;
  }
}

TEST(ContentTreeTest, ATreeThatHoldsTheContentFolderItself) {
  DevServer scratch;
  // Here the tree has its own QelShuXue folder, so the first part of the URL names a real folder,
  // whereas in the tests above it stands for the tree itself.
  fs::path tree = fs::path(scratch.Folder()) / "served";
  Write(tree / "QelShuXue/Picture/a.png", "PNG!");
  DevServer server({{}, tree.string(), false});
  ASSERT_TRUE(server.Start()) << server.Error();
  EXPECT_EQ(Get(server, "/QelShuXue/Picture/a.png").raw, "PNG!");
  EXPECT_EQ(Get(server, "/QelShuXue/Picture/a.png").contentType, "image/png");
}

// A server without a tree still starts and answers 404 for content.
TEST(ContentTreeTest, NoTreeConfigured) {
  DevServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  EXPECT_EQ(Get(server, "/QelShuXue/anything.txt").status, 404);
}

}  // namespace
}  // namespace lumi::testing
