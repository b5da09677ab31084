/*
 * Checks how a download stream passes bytes from a producer to a consumer through blocks borrowed
 * from a pool of fixed size. Write fills blocks, Take hands them out in order, and Return gives
 * them back to the pool, which makes room for further writes. The tests use tiny blocks so that
 * each limit is reached with a few letters, and they read the pool's InUse count to see that no
 * block is lost.
 */
#include "engine/net/DownloadStream.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The pointer lives as long as the string. The tests pass temporaries that die at the end of the
// statement, so Write has to copy the bytes.
const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

TEST(DownloadStreamTest, ChunksAreStoredWholeOrNotAtAll) {
  auto pool = std::make_shared<BlockPool>(8, 2);
  DownloadStream stream(pool);
  EXPECT_TRUE(stream.Write(Bytes("abcdef"), 6));
  EXPECT_TRUE(stream.Write(Bytes("ghij"), 4));      // fills block 1, starts block 2
  // Ten bytes are held in two blocks of eight, leaving six free, and the pool has no third block.
  EXPECT_FALSE(stream.Write(Bytes("klmnopq"), 7));  // would need a third block
  EXPECT_EQ(stream.BytesReceived(), 10u);
  EXPECT_EQ(pool->InUse(), 2u);
  EXPECT_FALSE(stream.HasRoomFor(7));
  // The refused chunk left the partial block for the consumer, so the producer cannot stall it.
  auto first = stream.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first->Data.get()), first->Size), "abcdefgh");
  auto second = stream.Take();
  ASSERT_TRUE(second);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(second->Data.get()), second->Size), "ij");
  stream.Return(std::move(first));
  EXPECT_TRUE(stream.HasRoomFor(7));
  EXPECT_TRUE(stream.Write(Bytes("klmnopq"), 7));
  stream.Return(std::move(second));
  stream.Finish();
  auto last = stream.Take();
  ASSERT_TRUE(last);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(last->Data.get()), last->Size), "klmnopq");
  stream.Return(std::move(last));
  EXPECT_TRUE(stream.IsComplete());
  EXPECT_EQ(pool->InUse(), 0u);
}

TEST(DownloadStreamTest, RestartIsRefusedOnceTheConsumerSawData) {
  auto pool = std::make_shared<BlockPool>(4, 4);
  DownloadStream stream(pool);
  ASSERT_TRUE(stream.Write(Bytes("abcdefgh"), 8));
  EXPECT_TRUE(stream.Restart());
  EXPECT_EQ(stream.BytesReceived(), 0u);
  EXPECT_EQ(pool->InUse(), 0u);
  ASSERT_TRUE(stream.Write(Bytes("abcdefgh"), 8));
  // Taking a block counts as seen even though it is returned straight away.
  stream.Return(stream.Take());
  EXPECT_FALSE(stream.Restart());
}

TEST(DownloadStreamTest, TheStreamGivesBackItsBlocksWhenDropped) {
  auto pool = std::make_shared<BlockPool>(4, 3);
  {
    DownloadStream stream(pool);
    // Ten bytes in blocks of four need three blocks (4 + 4 + 2), which is the whole pool.
    ASSERT_TRUE(stream.Write(Bytes("abcdefghij"), 10));
    EXPECT_EQ(pool->InUse(), 3u);
  }
  EXPECT_EQ(pool->InUse(), 0u);
}

}  // namespace
}  // namespace engine
