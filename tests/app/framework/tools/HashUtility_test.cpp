// Digests against published test vectors; every input form (text, bytes, stream, file) agrees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/framework/tools/HashUtility.h"
#include "tests/app/framework/tools/ToolsTestSupport.h"

namespace {
using H = UtilityTool::HashUtility;

// Checks SHA-1 and MD5 by running one table of inputs through the string, byte, stream and file
// forms and comparing each result with the same expected lowercase hex text. Agreement between the
// forms follows from that shared expectation. A missing file is tested apart, as it has no digest
// to compare.
struct Vector {
  std::string Input;
  const char* Sha1;
  const char* Md5;
};

const Vector VECTORS[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
    {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
     "9e107d9d372bb6826bd81d3542a419d6"},
    {"中文", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3", "a7bac2239fcdcb3a067903d8077c4a07"},
    // Longer than one read of a stream or file.
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "7707d6ae4e027c70eea2a935c2296f21"},
};

TEST(HashUtility, KnownVectorsInEveryForm) {
  tools_test::TempFolder dir;
  for (const auto& v : VECTORS) {
    // Keeps the million-character input out of a failure message.
    std::string label = v.Input.substr(0, 20);
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(v.Input.data()),
                                   v.Input.size());
    EXPECT_EQ(H::StringSHA1(v.Input), v.Sha1) << label;
    EXPECT_EQ(H::BytesSHA1(bytes), v.Sha1) << label;
    EXPECT_EQ(H::StringMD5(v.Input), v.Md5) << label;
    EXPECT_EQ(H::BytesMD5(bytes), v.Md5) << label;
    // Reading a stream uses it up, so each digest gets its own.
    std::istringstream s1(v.Input), s2(v.Input);
    EXPECT_EQ(H::StreamSHA1(s1), v.Sha1) << label;
    EXPECT_EQ(H::StreamMD5(s2), v.Md5) << label;
    std::string file = dir / "input.bin";
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // hashing. Opening it again for the next vector truncates the old content.
    std::ofstream(file, std::ios::binary) << v.Input;
    EXPECT_EQ(H::FileSHA1(file), v.Sha1) << label;
    EXPECT_EQ(H::FileMD5(file), v.Md5) << label;
  }
}

TEST(HashUtility, AMissingFileGivesNothingAndAnError) {
  tools_test::LogRecorder log;
  EXPECT_EQ(H::FileSHA1("/nonexistent/lumi/file"), "");
  EXPECT_EQ(H::FileMD5("/nonexistent/lumi/file"), "");
  // One error from each of the two calls; the empty result can't be confused with the digest of an
  // empty file, which is a full hex text.
  EXPECT_EQ(log.Of(engine::LogType::Error).size(), 2u);
}

}  // namespace
