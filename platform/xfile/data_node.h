// What a parsed file holds: data objects (template, name, GUID, data block, children) and
// references to data objects; a document owns every node, and nodes never move once made.
#pragma once

#include <cstdint>
#include <memory>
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
  // Data objects: the members laid out as the template declares. The storage comes from
  // operator new, so its start is aligned for any member.
  std::vector<std::uint8_t> block;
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

}  // namespace xfile
