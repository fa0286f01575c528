// Chunked storage of data blocks and of the strings they point to.
#include <algorithm>
#include <cstring>

#include "platform/xfile/data_node.h"

namespace xfile {

const char* StringArena::Copy(std::string_view text) {
  std::size_t need = text.size() + 1;
  if (need > kChunk / 4) {
    chunks_.push_back(std::make_unique<char[]>(need));
    char* own = chunks_.back().get();
    std::memcpy(own, text.data(), text.size());
    own[text.size()] = '\0';
    // Keep filling the current chunk: the big string went to one of its own, inserted before it.
    if (chunks_.size() > 1) std::swap(chunks_[chunks_.size() - 1], chunks_[chunks_.size() - 2]);
    return own;
  }
  if (used_ + need > kChunk) {
    chunks_.push_back(std::make_unique<char[]>(kChunk));
    used_ = 0;
  }
  char* slot = chunks_.back().get() + used_;
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
  used_ += need;
  return slot;
}

void BlockArena::Begin() {
  start_ = end_ = std::min(capacity_, (end_ + 7) & ~std::size_t{7});
}

std::uint8_t* BlockArena::Extend(std::size_t n) {
  if (n > capacity_ - end_) {
    std::size_t size = Size();
    std::size_t capacity = std::max({kMinChunk, 2 * (size + n), 2 * capacity_});
    capacity = std::min(capacity, std::max<std::size_t>(kMinChunk * 64, 2 * (size + n)));
    auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (size > 0) std::memcpy(chunk.get(), chunk_ + start_, size);
    chunk_ = chunk.get();
    chunks_.push_back(std::move(chunk));
    capacity_ = capacity;
    start_ = 0;
    end_ = size;
  }
  std::uint8_t* at = chunk_ + end_;
  end_ += n;
  return at;
}

}  // namespace xfile
