// Layout walking for GetData with a member name.
#include "platform/xfile/member_lookup.h"

#include <cstring>

namespace xfile {

namespace {

// Finds a member by replaying the template's layout over the raw bytes, moving one shared offset
// forward. Integer members met on the way fill count slots that size later arrays, so the walk
// must start at the first member and skip none. Nested templates recurse through Instance with
// their own slots, while FindMember keeps the top level's slots itself.
class LayoutWalker {
 public:
  explicit LayoutWalker(std::span<const std::uint8_t> block) : block_(block) {}

  // Advances over one instance of t from pos; false when the block is too short.
  bool Instance(const Template& t, std::size_t& pos) const {
    std::uint32_t counts[kMaxCountSlots] = {};
    for (const Member& m : t.members)
      if (!Advance(m, counts, pos)) return false;
    return true;
  }

  bool Advance(const Member& m, std::uint32_t* counts, std::size_t& pos) const {
    std::uint64_t n = 1;
    for (const Dimension& d : m.dimensions) n *= d.countSlot >= 0 ? counts[d.countSlot] : d.fixed;
    if (m.primitive != Primitive::None) {
      std::uint64_t bytes = n * PrimitiveSize(m.primitive);
      if (bytes > block_.size() - pos) return false;
      if (m.countSlot >= 0) {
        // Cleared first because a WORD or CHAR count fills just the low bytes of the slot.
        counts[m.countSlot] = 0;
        std::memcpy(&counts[m.countSlot], block_.data() + pos, PrimitiveSize(m.primitive));
      }
      pos += bytes;
      return true;
    }
    for (std::uint64_t i = 0; i < n; ++i)
      if (!Instance(*m.type, pos)) return false;
    return true;
  }

 private:
  std::span<const std::uint8_t> block_;
};

}  // namespace

std::optional<MemberPlace> FindMember(const Template& t, std::span<const std::uint8_t> block, std::string_view name) {
  LayoutWalker walker(block);
  std::uint32_t counts[kMaxCountSlots] = {};
  std::size_t pos = 0;
  for (const Member& m : t.members) {
    // For a WORD count of 3 followed by a DWORD array, the array gets offset 2 and size 12.
    std::size_t start = pos;
    if (!walker.Advance(m, counts, pos)) return std::nullopt;
    if (m.name == name) return MemberPlace{start, pos - start};
  }
  return std::nullopt;
}

}  // namespace xfile
