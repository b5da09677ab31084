// DownloadStream: the reply body of one streamed request as a queue of blocks from a BlockPool.
// The HTTP client writes into it (all of a chunk or nothing: when no block is free it pauses the
// transfer until the consumer returns one); the consumer takes filled blocks one at a time and
// gives them back. Frame-loop only, except that a taken block may be returned from any thread.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/net/BlockPool.h"

namespace engine {

class DownloadStream {
 public:
  explicit DownloadStream(std::shared_ptr<BlockPool> pool = BlockPool::Shared());
  ~DownloadStream();
  DownloadStream(const DownloadStream&) = delete;
  DownloadStream& operator=(const DownloadStream&) = delete;

  // Producer side (the client).
  // Stores all `size` bytes, or nothing and returns false when the pool has no block for them
  // (a partly filled block is then queued so the consumer can free it).
  bool Write(const uint8_t* data, size_t size);
  // Whether a chunk of `size` bytes would be stored now.
  bool HasRoomFor(size_t size) const;
  // Queues a partly filled block for the consumer (the producer pauses before it fills it, so the
  // consumer can return it to the pool meanwhile).
  void Yield();
  // The body is complete (or the request ended): the last partial block is queued.
  void Finish();
  // Drops what was received but not taken; false when some block was already taken (a retry
  // would then repeat data the consumer has seen).
  bool Restart();

  // Consumer side.
  std::unique_ptr<Block> Take();
  void Return(std::unique_ptr<Block> block) { _pool->Release(std::move(block)); }
  bool Finished() const { return _finished; }
  // Finished and nothing left to take.
  bool IsComplete() const { return _finished && _ready.empty() && !_current; }
  uint64_t BytesReceived() const { return _received; }
  uint64_t BytesTaken() const { return _taken; }
  const std::shared_ptr<BlockPool>& Pool() const { return _pool; }

 private:
  std::shared_ptr<BlockPool> _pool;
  std::unique_ptr<Block> _current;
  std::deque<std::unique_ptr<Block>> _ready;
  bool _finished = false;
  uint64_t _received = 0, _taken = 0;
  bool _anyTaken = false;
};

}  // namespace engine
