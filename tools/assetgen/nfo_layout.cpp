// Layout helpers of the NFO.
#include <algorithm>
#include <stdexcept>

#include "tools/assetgen/nfo_layout.h"

namespace assetgen::nfo {

// Shapes text into lines by counting bytes, which works because one byte is one column here. Wrap
// breaks prose, AddParagraph indents it to the box's inner width, and Box frames it; Centred pads
// on the left only and leaves a text that is too wide as it is.
std::string Centred(const std::string& text, int width) {
  const int pad = std::max(0, (width - static_cast<int>(text.size())) / 2);
  return std::string(pad, ' ') + text;
}

Lines Wrap(std::string_view text, int width) {
  Lines out;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // A word wider than the limit is not split but gets a line of its own, which Box then rejects.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) out.push_back(line), line.clear();
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

void AddParagraph(Lines& body, std::string_view text, int indent) {
  for (const std::string& line : Wrap(text, kTextWidth - indent)) body.push_back(std::string(indent, ' ') + line);
  body.push_back("");
}

void Box(Lines& doc, const std::string& title, const Lines& body) {
  std::string top = std::string(1, kTopLeft) + std::string(3, kDouble) + "[ " + title + " ]";
  // The frame around the title takes eight characters before the filling, so a title may have at
  // most 63.
  top += std::string(kBoxWidth - 1 - top.size(), kDouble) + kTopRight;
  doc.push_back(top);
  for (const std::string& line : body) {
    if (static_cast<int>(line.size()) > kTextWidth) throw std::logic_error("NFO line too long for its box: " + line);
    std::string row = std::string(1, kWall) + "  " + line;
    row += std::string(kBoxWidth - 1 - row.size(), ' ') + kWall;
    doc.push_back(row);
  }
  doc.push_back(std::string(1, kBottomLeft) + std::string(kBoxWidth - 2, kDouble) + kBottomRight);
}

void Gap(Lines& doc, int count) { doc.insert(doc.end(), count, std::string()); }

}  // namespace assetgen::nfo
