// Template checks and the layered template set.
#include "platform/xfile/template_set.h"

#include <algorithm>

#include "platform/xfile/file_error.h"

namespace xfile {

// Completes templates after parsing and keeps them in layers that can be searched by name.
// FinishTemplate ties named array sizes to count slots, then derives the nesting depth, the
// minimum value count and the uniform layout. It relies on nested templates being finished
// already, since it reads their derived fields. Lookups go from the newest layer down through its
// bases.
std::uint32_t PrimitiveSize(Primitive p) {
  switch (p) {
    case Primitive::Word:
    case Primitive::Sword:
      return 2;
    case Primitive::Dword:
    case Primitive::Sdword:
    case Primitive::Float:
      return 4;
    case Primitive::Double:
      return 8;
    case Primitive::Char:
    case Primitive::Uchar:
      return 1;
    case Primitive::String:
      return sizeof(const char*);
    case Primitive::None:
      break;
  }
  return 0;
}

namespace {

bool IsIntegerPrimitive(Primitive p) {
  return p == Primitive::Word || p == Primitive::Dword || p == Primitive::Sword || p == Primitive::Sdword ||
         p == Primitive::Char || p == Primitive::Uchar;
}

// Searches just the members in front of index `before`, so an array cannot be sized by itself or
// by a later member, whose value would not be read yet.
int FindMember(const Template& t, std::size_t before, std::string_view name) {
  for (std::size_t i = 0; i < before; ++i)
    if (t.members[i].name == name) return static_cast<int>(i);
  return -1;
}

// A named dimension must be an earlier single integer member; it gets a count slot.
void ResolveDimension(Template& t, std::size_t index, Dimension& d, std::string_view name) {
  int source = FindMember(t, index, name);
  if (source < 0)
    Fail(DXFILEERR_BADARRAYSIZE, "template " + t.name + ": array size '" + std::string(name) + "' is not an earlier member");
  Member& counter = t.members[static_cast<std::size_t>(source)];
  if (!IsIntegerPrimitive(counter.primitive) || !counter.dimensions.empty())
    Fail(DXFILEERR_BADARRAYSIZE, "template " + t.name + ": array size '" + std::string(name) + "' is not an integer");
  // Arrays sized by the same member share its slot. The first counting member gets slot 0, the
  // next new one slot 1, up to 16 in all.
  if (counter.countSlot < 0) {
    if (t.countSlots == kMaxCountSlots) Fail(DXFILEERR_BADARRAYSIZE, "template " + t.name + ": too many array sizes");
    counter.countSlot = t.countSlots++;
  }
  d.countSlot = counter.countSlot;
}

// A named dimension gives 0 because the file may set it to zero. Fixed sizes multiply, so [3][4]
// gives 12. The cap at 2^30 after each step keeps the next product within 64 bits.
std::uint64_t FixedElements(const Member& m) {
  std::uint64_t n = 1;
  for (const Dimension& d : m.dimensions) {
    if (!d.name.empty()) return 0;
    n = std::min<std::uint64_t>(n * d.fixed, 1u << 30);
  }
  return n;
}

// Looks through nested templates: two members of a three-float template give Float with a count of
// 6. A string, a second primitive type or an array of variable or zero length clears the result.
void DeriveUniform(Template& t) {
  Primitive kind = Primitive::None;
  std::uint64_t count = 0;
  for (const Member& m : t.members) {
    std::uint64_t n = FixedElements(m);
    Primitive p = m.primitive != Primitive::None ? m.primitive : m.type->uniform;
    std::uint64_t per = m.primitive != Primitive::None ? 1 : m.type->uniformCount;
    if (n == 0 || p == Primitive::None || p == Primitive::String || per == 0 || (kind != Primitive::None && p != kind)) {
      t.uniform = Primitive::None;
      t.uniformCount = 0;
      return;
    }
    kind = p;
    count += n * per;
  }
  // Larger instances are not marked uniform and are read member by member instead.
  bool small = count > 0 && count <= 4096;
  t.uniform = small ? kind : Primitive::None;
  t.uniformCount = small ? static_cast<std::uint32_t>(count) : 0;
}

}  // namespace

void FinishTemplate(Template& t) {
  if (t.members.size() > kMaxMembers) Fail(DXFILEERR_BADVALUE, "template " + t.name + " has too many members");
  for (std::size_t i = 0; i < t.members.size(); ++i)
    for (Dimension& d : t.members[i].dimensions)
      if (!d.name.empty()) ResolveDimension(t, i, d, d.name);
  std::uint64_t minValues = 0;
  for (const Member& m : t.members) {
    // A template of plain values has nesting 1, and one that contains it has 2.
    if (m.primitive == Primitive::None) t.nesting = std::max(t.nesting, m.type->nesting + 1);
    // A DWORD count plus an array sized by it gives 1, as the array may be empty.
    std::uint64_t per = m.primitive != Primitive::None ? 1 : m.type->minValues;
    minValues = std::min<std::uint64_t>(minValues + FixedElements(m) * per, 1u << 30);
  }
  if (t.nesting > kMaxTemplateNesting) Fail(DXFILEERR_BADVALUE, "template " + t.name + " nests too deep");
  t.minValues = static_cast<std::uint32_t>(minValues);
  DeriveUniform(t);
}

// When an entry has a GUID, that alone decides and its name is ignored. Otherwise names must match
// exactly, case included.
bool Template::AllowsChild(const Template& child) const {
  if (openness == Openness::Open) return true;
  if (openness == Openness::Closed) return false;
  return std::any_of(allowed.begin(), allowed.end(), [&](const Restriction& r) {
    return r.hasGuid ? r.guid == child.guid : r.name == child.name;
  });
}

// The first layer that knows the name ends the search, so a newer layer hides its bases.
const Template* TemplateSet::Find(std::string_view name) const {
  for (const TemplateSet* set = this; set; set = set->base_.get()) {
    auto it = set->byName_.find(name);
    if (it != set->byName_.end()) return it->second.get();
  }
  return nullptr;
}

std::shared_ptr<const Template> TemplateSet::FindShared(std::string_view name) const {
  for (const TemplateSet* set = this; set; set = set->base_.get()) {
    auto it = set->byName_.find(name);
    if (it != set->byName_.end()) return it->second;
  }
  return nullptr;
}

// The check covers base layers too. With a different GUID, the name now leads to the new template,
// while declared_ keeps both.
void TemplateSet::Add(std::shared_ptr<const Template> t) {
  const Template* known = Find(t->name);
  if (known && known->guid == t->guid) return;
  declared_.push_back(t);
  byName_[t->name] = std::move(t);
}

// Starts from the base's list and replaces same-named entries in place, so a redeclared template
// keeps the position of its first declaration.
std::vector<std::shared_ptr<const Template>> TemplateSet::All() const {
  std::vector<std::shared_ptr<const Template>> all = base_ ? base_->All() : std::vector<std::shared_ptr<const Template>>{};
  for (const auto& t : declared_) {
    auto same = std::find_if(all.begin(), all.end(), [&](const auto& a) { return a->name == t->name; });
    if (same != all.end()) *same = t;
    else all.push_back(t);
  }
  return all;
}

}  // namespace xfile
