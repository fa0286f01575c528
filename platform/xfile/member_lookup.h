// Finds one top-level member inside a data block by walking the template's layout over it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/xfile/template_set.h"

namespace xfile {

struct MemberPlace {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// The place of member `name` in a block laid out for t; nullopt when t has no such member or
// the block is shorter than its layout (which a block the parser made never is).
std::optional<MemberPlace> FindMember(const Template& t, std::span<const std::uint8_t> block, std::string_view name);

}  // namespace xfile
