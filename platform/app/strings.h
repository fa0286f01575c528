// TStrings: an ordered list of text lines, with the loading and copying the family needs.
#pragma once

#include <string>
#include <vector>

namespace app {

class TStrings {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // Throws std::out_of_range ("List index out of bounds") for an index outside the list.
  const std::string& operator[](int index) const;
  std::string& operator[](int index);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  void Assign(const TStrings& other) { lines_ = other.lines_; }
  // Splits the file's bytes at CR LF (a lone LF also ends a line); bytes stay as they are.
  void LoadFromFile(const std::string& path);
  void SetText(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace app
