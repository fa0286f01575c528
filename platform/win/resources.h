// The program's resources: every asset is compiled into the executable and found by type and
// name, names compared without regard to case (as Windows does). The program installs its table
// once at start; tests install small tables of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// Standard resource types, spelled as the family looks them up.
inline constexpr std::string_view RT_BITMAP = "BITMAP";
inline constexpr std::string_view RT_RCDATA = "RCDATA";

struct Resource {
  std::string type;
  std::string name;
  std::span<const std::uint8_t> bytes;
};

class ResourceTable {
 public:
  void Add(std::string type, std::string name, std::span<const std::uint8_t> bytes);
  std::optional<std::span<const std::uint8_t>> Find(std::string_view type, std::string_view name) const;
  const std::vector<Resource>& Entries() const { return entries_; }

 private:
  std::vector<Resource> entries_;
};

// The resources of the running program (an empty table until one is installed).
const ResourceTable& ProgramResources();
// Installs the program's table; the table must outlive every lookup. Returns the previous one.
const ResourceTable* InstallProgramResources(const ResourceTable* table);

// Convenience: the program's resource (type, name), if it has one.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, std::string_view name);

}  // namespace win
