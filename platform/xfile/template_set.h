// Templates: the declared layout of data objects (members, arrays, nesting, which children are
// allowed), and the set of templates a reader knows, layered over the set it was created from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/com.h"

namespace xfile {

enum class Primitive : std::uint8_t { None, Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, String };

// Bytes a primitive takes in a data block (strings are a pointer to their text).
std::uint32_t PrimitiveSize(Primitive p);

struct Template;

// One array dimension: a fixed count, or the value of an earlier integer member of the same template.
struct Dimension {
  std::uint32_t fixed = 0;
  std::string name;    // the counting member's name, empty for a fixed count
  int countSlot = -1;  // set by FinishTemplate for a named count (see Member::countSlot)
};

struct Member {
  std::string name;
  Primitive primitive = Primitive::None;  // None: a member of template type
  std::shared_ptr<const Template> type;
  std::vector<Dimension> dimensions;      // empty: a single value
  int countSlot = -1;                     // >= 0: later arrays take their size from this member
};

struct Restriction {
  std::string name;
  bool hasGuid = false;
  win::GUID guid{};
};

enum class Openness : std::uint8_t { Closed, Open, Restricted };

struct Template {
  std::string name;
  win::GUID guid{};
  std::vector<Member> members;
  Openness openness = Openness::Closed;
  std::vector<Restriction> allowed;
  bool allowsBinary = false;

  // Derived by FinishTemplate.
  int countSlots = 0;            // members that size later arrays
  int nesting = 1;               // levels of nested templates, this one included
  std::uint32_t minValues = 0;   // fewest values one instance reads from a file
  // Every value of an instance is of one primitive and the instance has a fixed count of them:
  // arrays of such templates are read in one sweep (vectors, colours, coordinates).
  Primitive uniform = Primitive::None;
  std::uint32_t uniformCount = 0;

  bool AllowsChild(const Template& child) const;
};

inline constexpr int kMaxCountSlots = 16;
inline constexpr int kMaxTemplateNesting = 32;
inline constexpr std::size_t kMaxMembers = 1024;

// Resolves member counts, checks limits and computes the derived fields; throws FileError.
void FinishTemplate(Template& t);

class TemplateSet {
 public:
  TemplateSet() = default;
  explicit TemplateSet(std::shared_ptr<const TemplateSet> base) : base_(std::move(base)) {}

  // The newest template of that name: a later declaration hides an earlier one of another GUID.
  const Template* Find(std::string_view name) const;
  std::shared_ptr<const Template> FindShared(std::string_view name) const;
  // A declaration identical in name and GUID to a known one is dropped; the known one stays.
  void Add(std::shared_ptr<const Template> t);
  // This layer's templates in declaration order.
  const std::vector<std::shared_ptr<const Template>>& Declared() const { return declared_; }
  // Every template, base layers included (newest layer wins on names).
  std::vector<std::shared_ptr<const Template>> All() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::shared_ptr<const TemplateSet> base_;
  std::unordered_map<std::string, std::shared_ptr<const Template>, Hash, std::equal_to<>> byName_;
  std::vector<std::shared_ptr<const Template>> declared_;
};

}  // namespace xfile
