// Line lists: bounds-checked access and CR LF splitting.
#include "platform/app/strings.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace app {

const std::string& TStrings::operator[](int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return lines_[static_cast<std::size_t>(index)];
}

// The const overload does the bounds check and throws for both; the cast only gives back the write
// access this non-const object already has.
std::string& TStrings::operator[](int index) {
  return const_cast<std::string&>(static_cast<const TStrings&>(*this)[index]);
}

void TStrings::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  SetText(std::string(std::istreambuf_iterator<char>(in), {}));
}

void TStrings::SetText(const std::string& text) {
  lines_.clear();
  std::size_t start = 0;
  // A final line end adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b", and empty text
  // gives none.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    // Without stop > start, an empty first line would look before the text.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines_.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
}

}  // namespace app
