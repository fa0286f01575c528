// One opened X file: its payload, its templates (layered over the reader's), the data objects
// parsed so far, and lookups for references. Shared by the enumeration and every object it hands out.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xfile/data_node.h"
#include "platform/xfile/file_header.h"
#include "platform/xfile/parser.h"
#include "platform/xfile/template_set.h"

namespace xfile {

class Document {
 public:
  // Checks the header and inflates a compressed payload; throws FileError. The document parses
  // `file` as it goes: its bytes must stay valid as long as the document (an owned copy is kept
  // in `owned` when the caller's bytes would not live that long).
  Document(std::span<const std::uint8_t> file, std::vector<std::uint8_t> owned,
           std::shared_ptr<const TemplateSet> templates);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The next top-level data object, nullptr at a clean end; throws FileError for damage
  // (a compressed file that broke off counts as damage even where parsing ends cleanly).
  DataNode* NextTopLevel();
  // The data object a reference names, or nullptr.
  const DataNode* Resolve(const DataNode& reference) const;
  const TemplateSet& Templates() const { return templates_; }

 private:
  std::vector<std::uint8_t> owned_;
  std::span<const std::uint8_t> file_;
  Payload inflated_;
  TemplateSet templates_;
  std::deque<DataNode> nodes_;
  StringArena strings_;
  BlockArena blocks_;
  std::unordered_map<std::string_view, DataNode*> byName_;
  std::unique_ptr<Parser> parser_;
};

}  // namespace xfile
