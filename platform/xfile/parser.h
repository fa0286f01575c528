// The X-file grammar over either lexer: template declarations, data objects with their data
// blocks, nested objects and references. One call parses one top-level data object.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/xfile/data_node.h"
#include "platform/xfile/template_set.h"

namespace xfile {

inline constexpr int kMaxObjectDepth = 64;

// The parts of a document the parser fills.
struct ParseTarget {
  TemplateSet& templates;
  std::deque<DataNode>& nodes;
  StringArena& strings;
  BlockArena& blocks;
  std::unordered_map<std::string_view, DataNode*>& byName;
};

class Parser {
 public:
  virtual ~Parser() = default;
  // The next top-level data object (templates on the way are registered), or nullptr at the end.
  // Throws FileError when the file is damaged.
  virtual DataNode* NextTopLevel() = 0;
};

std::unique_ptr<Parser> MakeTextParser(std::string_view text, ParseTarget target);
std::unique_ptr<Parser> MakeBinaryParser(std::span<const std::uint8_t> bytes, bool doubles, ParseTarget target);

}  // namespace xfile
