// The stand-in server in TLS mode with a throwaway CA: trusted with the CA, refused without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ApiHelpers.h"
#include "tests/support/TestCa.h"

namespace lumi::testing {
namespace {

// Shares one TLS server among its tests and fetches a small file from it through clients that
// trust its CA, the system's store or a different CA. SetUpTestSuite writes hello.txt into a tree
// under the folder of _scratch, a DevServer that is never started, and gives that tree to _server.
// Users and faults set on the shared server carry over to later tests, so the faults here are
// limited to one request each.
class TlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    _scratch = new DevServer();
    std::string tree = _scratch->Folder() + "/tree";
    std::filesystem::create_directories(tree);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(tree + "/hello.txt") << "hello over tls";
    _server = new DevServer({{}, tree, true});
    ASSERT_TRUE(_server->Start()) << _server->Error();
  }
  static void TearDownTestSuite() {
    // The server goes first, as it serves files from the folder of _scratch.
    delete _server;
    delete _scratch;
  }
  static DevServer* _scratch;
  static DevServer* _server;
};

// Null until set-up has run; deleting a null pointer does nothing, so tear-down also copes with a
// set-up that stopped early.
DevServer* TlsTest::_scratch = nullptr;
DevServer* TlsTest::_server = nullptr;

TEST_F(TlsTest, TrustedThroughTheTestCa) {
  EXPECT_EQ(_server->BaseUrl().rfind("https://127.0.0.1:", 0), 0u);
  ASSERT_FALSE(_server->CaFile().empty());
  auto sent = Post(*_server, "/app/send_code", {{"phone", "13800138000"}, {"type", "1"}});
  EXPECT_EQ(sent.code, 200) << httplib::to_string(sent.error);
  EXPECT_EQ(Get(*_server, "/QelShuXue/hello.txt").raw, "hello over tls");
  auto home = PostEmpty(*_server, "/app/user_home_page", _server->CreateUser("13800138000"));
  // Links that the server builds into its replies must carry the https scheme too.
  EXPECT_EQ(home.data["customerLinkCode"].get<std::string>().rfind("https://127.0.0.1:", 0), 0u);
}

TEST_F(TlsTest, TheCertificateNamesLocalhostToo) {
  // The same server is reached by name instead of address; with verification on, the certificate
  // has to match the name as well.
  httplib::Client client("https://localhost:" + std::to_string(_server->Port()));
  client.set_ca_cert_path(_server->CaFile().c_str());
  client.enable_server_certificate_verification(true);
  auto res = client.Get("/QelShuXue/hello.txt");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->body, "hello over tls");
}

TEST_F(TlsTest, RefusedWithoutTheCa) {
  // The system's trust store does not hold the throwaway CA.
  httplib::Client system("https://127.0.0.1:" + std::to_string(_server->Port()));
  system.enable_server_certificate_verification(true);
  auto res = system.Get("/QelShuXue/hello.txt");
  EXPECT_FALSE(res);
  // This error tells a rejected certificate from a server that could not be reached.
  EXPECT_EQ(res.error(), httplib::Error::SSLServerVerification);

  // Another CA of the same kind is no substitute.
  TestCa other;
  std::string error;
  std::string folder = _scratch->Folder() + "/other";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(other.Create(folder, error)) << error;
  httplib::Client wrongCa("https://127.0.0.1:" + std::to_string(_server->Port()));
  wrongCa.set_ca_cert_path(other.CaFile().c_str());
  wrongCa.enable_server_certificate_verification(true);
  auto res2 = wrongCa.Get("/QelShuXue/hello.txt");
  EXPECT_FALSE(res2);
  EXPECT_EQ(res2.error(), httplib::Error::SSLServerVerification);

  // Plain HTTP to the TLS port gets no reply.
  httplib::Client plain("http://127.0.0.1:" + std::to_string(_server->Port()));
  plain.set_read_timeout(5);
  auto res3 = plain.Get("/QelShuXue/hello.txt");
  // Passes on no response at all or on a status other than 200: the file must not be served
  // without TLS.
  EXPECT_TRUE(!res3 || res3->status != 200);
}

TEST_F(TlsTest, FaultsCutTlsConnectionsToo) {
  // The final 1 limits the fault to one request. Each fault is used up by the Get after it, so the
  // last fetch gets the whole file again.
  ASSERT_TRUE(_server->SetFault("/QelShuXue/hello.txt", "reset", std::nullopt, 1));
  auto reset = Get(*_server, "/QelShuXue/hello.txt");
  EXPECT_FALSE(reset.delivered);
  // The body has 14 bytes, so a cut at 5 ends it early and the reply counts as not delivered.
  ASSERT_TRUE(_server->SetFault("/QelShuXue/hello.txt", "truncate", 5, 1));
  EXPECT_FALSE(Get(*_server, "/QelShuXue/hello.txt").delivered);
  EXPECT_EQ(Get(*_server, "/QelShuXue/hello.txt").raw, "hello over tls");
}

TEST(TestCaTest, WritesThePrivateKeyForItsOwnerOnly) {
  DevServer scratch;
  TestCa ca;
  std::string error;
  ASSERT_TRUE(ca.Create(scratch.Folder(), error)) << error;
  auto perms = std::filesystem::status(ca.KeyFile()).permissions();
  // Masks out the owner's bits, so just the group and other permissions have to be empty.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // A missing folder must make Create return false and leave a reason in error.
  EXPECT_FALSE(ca.Create("/nonexistent-folder-for-lumi-tests", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lumi::testing
