// How values of each primitive are read: narrowing, signs, MSVC-style special floats, values
// given as single integers or as the other kind of list, and strings through their pointers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/xfile/binary_writer.h"
#include "tests/platform/xfile/xfile_walk.h"

namespace xfile::testing {
namespace {

// Checks how single values end up in data blocks, from text, from binary tokens and from files on
// disk. The text test puts this template in front of each sample, so the file declares the layout
// it then uses. Blocks are read at packed offsets from the copy that the Walk helpers make, while
// strings are read from the filename they save.
const char* kValueTemplate =
    "xof 0303txt 0032\n"
    "template V { <0A0B0C0D-0000-0000-0000-000000000001> WORD w; CHAR c; SDWORD s; FLOAT f; }\n";

struct FloatCase {
  const char* text;
  float expected;  // NaN: any NaN
};

// V packs to 2 + 1 + 4 + 4 = 11 bytes, with w at 0, c at 2, s at 3 and f at 7. The values 65535
// and -2 show that the full unsigned WORD range and the sign of an SDWORD survive.
TEST(ValuesText, IntegersNarrowAndFloatsTakeSpecialForms) {
  const FloatCase cases[] = {{"1.5", 1.5f},       {"-2", -2.0f},       {"1e3", 1000.0f},
                             {"1.#QNAN0", NAN},   {"-1.#IND00", NAN},  {"1.#INF00", INFINITY}};
  for (const FloatCase& c : cases) {
    Walk walk = WalkText(std::string(kValueTemplate) + "V { 65535; 65; -2; " + c.text + "; }");
    ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << c.text << ": " << walk.detail;
    const auto& data = walk.objects.at(0).data;
    ASSERT_EQ(data.size(), 11u);
    std::uint16_t w;
    std::int32_t s;
    std::memcpy(&w, data.data(), 2);
    std::memcpy(&s, data.data() + 3, 4);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(data[2], 65);
    EXPECT_EQ(s, -2);
    float f = FloatAt(data, 7);
    // NaN compares unequal to itself, so EXPECT_EQ could not pass for these cases.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(f)) << c.text;
    } else {
      EXPECT_EQ(f, c.expected) << c.text;
    }
  }
}

// One Vector takes its values across two tokens, a list of two and a single integer. They are
// converted by value: integer 1 becomes 1.0f, not the float that has the bit pattern 1.
TEST(ValuesBinary, SingleIntegersAndIntegerListsFeedFloatMembers) {
  BinaryWriter w;
  const std::uint32_t coordinates[] = {1, 2};
  w.Open("Vector").Integers(coordinates).Integer(3).Token(Tok::CBrace);
  Walk walk = WalkBytes(w.Bytes());
  ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << walk.detail;
  const auto& data = walk.objects.at(0).data;
  EXPECT_EQ(FloatAt(data, 0), 1.0f);
  EXPECT_EQ(FloatAt(data, 4), 2.0f);
  EXPECT_EQ(FloatAt(data, 8), 3.0f);
}

// The texture names of the corpus, read as the loader reads them: through the string pointer.
TEST(ValuesStrings, TextureFilenamesInEveryEncoding) {
  struct Case {
    const char* file;
    const char* first;
  };
  const Case cases[] = {{"tiger.x", "tiger.bmp"}, {"scannerarm.x", "scannerarm_diff.dds"}, {"Dwarf.x", "Weapons.dds"}};
  for (const Case& c : cases) {
    Walk walk = WalkPath(std::string(ZZ_TESTDATA) + "/xfile/" + c.file);
    ASSERT_EQ(walk.endResult, DXFILEERR_NOMOREOBJECTS) << c.file;
    // A breadth-first search, so the filename found is the first at the shallowest level. The
    // pointers refer into walk.objects, which stays unchanged during the search.
    std::vector<const Object*> pending;
    for (const Object& o : walk.objects) pending.push_back(&o);
    const Object* found = nullptr;
    while (!pending.empty() && !found) {
      const Object* o = pending.front();
      pending.erase(pending.begin());
      if (o->type == TID_D3DRMTextureFilename) found = o;
      for (const Object& child : o->children) pending.push_back(&child);
    }
    ASSERT_NE(found, nullptr) << c.file;
    EXPECT_EQ(found->filename, c.first) << c.file;
  }
}

}  // namespace
}  // namespace xfile::testing
