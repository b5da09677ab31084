// BlockPool: a bounded set of fixed-size byte blocks shared by the streamed downloads. At most
// MaxBlocks exist at once, so streamed bodies never take more than MaxBlocks * BlockSize of
// memory whatever their size. Acquire and Release may be called from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

struct Block {
  explicit Block(size_t capacity) : Data(new uint8_t[capacity]), Capacity(capacity) {}
  std::unique_ptr<uint8_t[]> Data;
  size_t Capacity;
  size_t Size = 0;  // bytes filled
};

class BlockPool {
 public:
  BlockPool(size_t blockSize, size_t maxBlocks);
  // The pool of the app's downloads: 512 KiB blocks, 8 of them (4 MiB in all).
  static std::shared_ptr<BlockPool> Shared();

  // A block (emptied), or nullptr when all MaxBlocks are out.
  std::unique_ptr<Block> Acquire();
  void Release(std::unique_ptr<Block> block);
  size_t BlockSize() const { return _blockSize; }
  size_t MaxBlocks() const { return _maxBlocks; }
  size_t InUse() const;
  size_t Free() const;  // blocks that Acquire could still hand out

 private:
  const size_t _blockSize, _maxBlocks;
  mutable std::mutex _mutex;
  std::vector<std::unique_ptr<Block>> _free;
  size_t _created = 0;
  size_t _inUse = 0;
};

}  // namespace engine
