/*
 * Lends out blocks under one mutex, reusing released ones before it creates more. A block must
 * come back through Release, or its place under the limit stays taken.
 */
#include "engine/net/BlockPool.h"

namespace engine {

// Zero arguments become 1, so the pool can hand out at least one non-empty block.
BlockPool::BlockPool(size_t blockSize, size_t maxBlocks)
    : _blockSize(blockSize ? blockSize : 1), _maxBlocks(maxBlocks ? maxBlocks : 1) {}

std::shared_ptr<BlockPool> BlockPool::Shared() {
  static std::shared_ptr<BlockPool> pool = std::make_shared<BlockPool>(512 * 1024, 8);
  return pool;
}

std::unique_ptr<Block> BlockPool::Acquire() {
  std::lock_guard lock(_mutex);
  std::unique_ptr<Block> b;
  if (!_free.empty()) {
    b = std::move(_free.back());
    _free.pop_back();
  } else if (_created < _maxBlocks) {
    b = std::make_unique<Block>(_blockSize);
    ++_created;
  } else {
    return nullptr;
  }
  b->Size = 0;
  ++_inUse;
  return b;
}

void BlockPool::Release(std::unique_ptr<Block> block) {
  if (!block) return;
  std::lock_guard lock(_mutex);
  block->Size = 0;
  _free.push_back(std::move(block));
  --_inUse;
}

size_t BlockPool::InUse() const {
  std::lock_guard lock(_mutex);
  return _inUse;
}

// With 8 blocks allowed, 3 created and 1 idle, this gives 1 + (8 - 3) = 6.
size_t BlockPool::Free() const {
  std::lock_guard lock(_mutex);
  return _free.size() + (_maxBlocks - _created);
}

}  // namespace engine
