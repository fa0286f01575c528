// Chunked storage of the strings that data blocks point to.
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

}  // namespace xfile
