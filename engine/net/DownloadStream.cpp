/*
 * Cuts incoming chunks into pool blocks and queues them for a consumer. Write fills _current and
 * moves it to _ready when full; Yield and Finish queue it earlier, and Take pops from the front,
 * so bytes leave in the order they came. Each block is owned by the pool, by this stream or by the
 * consumer, and the consumer has to give back what it took.
 */
#include "engine/net/DownloadStream.h"

#include <cstring>
#include <vector>

namespace engine {

DownloadStream::DownloadStream(std::shared_ptr<BlockPool> pool) : _pool(std::move(pool)) {
  if (!_pool) _pool = BlockPool::Shared();
}

DownloadStream::~DownloadStream() {
  _pool->Release(std::move(_current));
  for (auto& b : _ready) _pool->Release(std::move(b));
}

bool DownloadStream::Write(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  size_t room = _current ? _current->Capacity - _current->Size : 0;
  // Reserve every block the chunk needs before copying anything: all or nothing.
  std::vector<std::unique_ptr<Block>> extra;
  size_t blockSize = _pool->BlockSize();
  // With 4 bytes left in the current block and blocks of 8, a chunk of 10 reserves one more (4 + 8
  // >= 10); the copy then puts 4 bytes in the old block and 6 in the new one.
  while (room < size) {
    auto b = _pool->Acquire();
    if (!b) {
      for (auto& e : extra) _pool->Release(std::move(e));
      // Let the consumer free the partial block, so streams sharing the pool cannot all wait.
      if (_current && _current->Size > 0) _ready.push_back(std::move(_current));
      return false;
    }
    room += blockSize;
    extra.push_back(std::move(b));
  }
  size_t next = 0;
  while (size > 0) {
    if (!_current || _current->Size == _current->Capacity) {
      if (_current) _ready.push_back(std::move(_current));
      _current = std::move(extra[next++]);
    }
    size_t n = std::min(size, _current->Capacity - _current->Size);
    std::memcpy(_current->Data.get() + _current->Size, data, n);
    _current->Size += n;
    data += n;
    size -= n;
    _received += n;
  }
  for (; next < extra.size(); ++next) _pool->Release(std::move(extra[next]));
  // An exactly full block is queued now; otherwise the consumer would not see it until the next
  // Write or Finish.
  if (_current && _current->Size == _current->Capacity) _ready.push_back(std::move(_current));
  return true;
}

// Same sum as in Write, but nothing is reserved, so another stream on the same pool can still use
// up the room.
bool DownloadStream::HasRoomFor(size_t size) const {
  size_t room = _current ? _current->Capacity - _current->Size : 0;
  return room >= size || room + _pool->Free() * _pool->BlockSize() >= size;
}

void DownloadStream::Yield() {
  if (_current && _current->Size > 0) _ready.push_back(std::move(_current));
}

void DownloadStream::Finish() {
  if (_current) {
    // An empty block goes straight back, so the consumer does not get one without data.
    if (_current->Size > 0)
      _ready.push_back(std::move(_current));
    else
      _pool->Release(std::move(_current));
  }
  _finished = true;
}

bool DownloadStream::Restart() {
  if (_anyTaken) return false;
  _pool->Release(std::move(_current));
  for (auto& b : _ready) _pool->Release(std::move(b));
  _ready.clear();
  _received = 0;
  _finished = false;
  return true;
}

std::unique_ptr<Block> DownloadStream::Take() {
  if (_ready.empty()) return nullptr;
  auto b = std::move(_ready.front());
  _ready.pop_front();
  _anyTaken = true;
  _taken += b->Size;
  return b;
}

}  // namespace engine
