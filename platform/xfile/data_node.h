// What a parsed file holds: data objects (template, name, GUID, data block, children) and
// references to data objects; a document owns every node, and nodes never move once made.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xfile/template_set.h"

namespace xfile {

struct DataNode {
  bool isReference = false;
  std::string name;
  bool hasGuid = false;
  win::GUID guid{};
  const Template* type = nullptr;  // data objects only; kept alive by the document's templates
  // Data objects: the members laid out as the template declares, in the document's block arena;
  // the start is aligned to 8 bytes.
  std::span<std::uint8_t> block;
  std::vector<DataNode*> children;
};

// Zero-terminated copies of the strings of data blocks; a copy never moves, so the pointers in
// the blocks stay valid for the arena's life. Memory comes in large chunks, not per string.
class StringArena {
 public:
  const char* Copy(std::string_view text);

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t used_ = kChunk;
};

// Storage of every data block of a document: blocks are written in place, one after the other,
// into large chunks, so loading a big mesh costs no allocation per object and no zero-filling.
// A block that outgrows its chunk moves once to a larger one; finished blocks never move.
class BlockArena {
 public:
  void Begin();
  // n more bytes at the end of the current block (the block may move: use Data() afterwards).
  std::uint8_t* Extend(std::size_t n);
  std::uint8_t* Data() { return chunk_ + start_; }
  std::size_t Size() const { return end_ - start_; }
  std::span<std::uint8_t> Finish() { return {chunk_ + start_, end_ - start_}; }

 private:
  static constexpr std::size_t kMinChunk = 64 * 1024;
  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::uint8_t* chunk_ = nullptr;
  std::size_t capacity_ = 0, start_ = 0, end_ = 0;
};

}  // namespace xfile
