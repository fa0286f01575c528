// Resource lookup by type and name, case-insensitive.
#include "platform/win/resources.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace win {
namespace {

// Looks resources up by a linear search over type and name, ignoring case in both. FindResource
// asks the installed table, or a shared empty one while none is installed, so a lookup before
// installation simply finds nothing.
bool EqualNoCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first: std::equal takes its length from a alone and would read past
  // a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

const ResourceTable& EmptyTable() {
  static const ResourceTable empty;
  return empty;
}

const ResourceTable* installed = nullptr;

}  // namespace

void ResourceTable::Add(std::string type, std::string name, std::span<const std::uint8_t> bytes) {
  // Only the view is stored, so the bytes must outlive the table.
  entries_.push_back({std::move(type), std::move(name), bytes});
}

std::optional<std::span<const std::uint8_t>> ResourceTable::Find(std::string_view type, std::string_view name) const {
  for (const Resource& r : entries_) {
    // The first match in order of adding wins; a later duplicate is never returned.
    if (EqualNoCase(r.type, type) && EqualNoCase(r.name, name)) return r.bytes;
  }
  return std::nullopt;
}

const ResourceTable& ProgramResources() { return installed ? *installed : EmptyTable(); }

const ResourceTable* InstallProgramResources(const ResourceTable* table) { return std::exchange(installed, table); }

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, std::string_view name) {
  return ProgramResources().Find(type, name);
}

}  // namespace win
