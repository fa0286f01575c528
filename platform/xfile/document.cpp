// Opening a document and resolving references.
#include "platform/xfile/document.h"

#include "platform/xfile/file_error.h"

namespace xfile {

// Opens a file and serves its objects as the parser reaches them. The constructor moves owned
// bytes into the member before file_ views them, then checks the header, inflates if needed and
// gives the parser references to the document's own stores, so the document must stay where it is.
// Resolve searches what parsing has stored so far.
Document::Document(std::span<const std::uint8_t> file, std::vector<std::uint8_t> owned,
                   std::shared_ptr<const TemplateSet> templates)
    : owned_(std::move(owned)), file_(owned_.empty() ? file : owned_), templates_(std::move(templates)) {
  FileHeader header = ParseHeader(file_);
  std::span<const std::uint8_t> payload = file_.subspan(kHeaderSize);
  if (header.compressed) {
    inflated_ = InflateMsZip(payload);
    payload = inflated_.Bytes();
  }
  ParseTarget target{templates_, nodes_, strings_, blocks_, byName_};
  if (header.text)
    parser_ = MakeTextParser(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()), target);
  else
    parser_ = MakeBinaryParser(payload, header.doubles, target);
}

DataNode* Document::NextTopLevel() {
  DataNode* node = parser_->NextTopLevel();
  // Objects before the break are still delivered; the damage is reported where the data runs out.
  if (!node && inflated_.damaged) Fail(DXFILEERR_BADFILE, "compressed data ends before the size the file declares");
  return node;
}

const DataNode* Document::Resolve(const DataNode& reference) const {
  if (!reference.name.empty()) {
    auto it = byName_.find(reference.name);
    if (it == byName_.end()) return nullptr;
    // A reference with both name and GUID must match in both; there is no fallback to the GUID
    // alone.
    if (reference.hasGuid && !(it->second->hasGuid && it->second->guid == reference.guid)) return nullptr;
    return it->second;
  }
  for (const DataNode& node : nodes_)
    if (!node.isReference && node.hasGuid && node.guid == reference.guid) return &node;
  return nullptr;
}

}  // namespace xfile
