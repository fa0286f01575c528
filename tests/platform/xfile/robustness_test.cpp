// Damaged and hostile files: every one ends with a result code (never a crash, an out-of-bounds
// read or a huge allocation; the test build runs under ASan and UBSan).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/xfile/binary_writer.h"
#include "platform/xfile/mszip_writer.h"
#include "tests/platform/xfile/fixtures.h"
#include "tests/platform/xfile/xfile_walk.h"

namespace xfile::testing {
namespace {

// Feeds the reader cut, overnested, inconsistent and bit-damaged files and checks the code each
// walk ends with. The Walk helpers separate failures at open (createResult) from failures while
// reading (endResult), and the tests rely on that split. DXFILEERR_NOMOREOBJECTS marks a clean end
// although it is itself a failure code, so it is tested for explicitly. The truncation checks
// compare object counts, taken over the whole tree including references, to tell a shorter file
// from a complete one.
std::size_t CountObjects(const std::vector<Object>& objects) {
  std::size_t n = objects.size();
  for (const Object& o : objects) n += CountObjects(o.children);
  return n;
}

// Cuts a file at every length. A cut that ends exactly after a top-level object is itself a
// complete file; every other cut must fail with a code.
void CheckEveryCut(const std::vector<std::uint8_t>& full, bool compressed) {
  // The uncut file must load first, since its object count is the yardstick for the cuts. If it
  // does not, only this helper returns, with the failure recorded.
  Walk whole = WalkBytes(full);
  ASSERT_EQ(whole.endResult, DXFILEERR_NOMOREOBJECTS) << whole.detail;
  std::size_t total = CountObjects(whole.objects);
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    Walk walk = WalkBytes(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    // A cut that already fails at open, such as one inside the 16-byte header, has ended with a
    // code and needs no further check.
    if (walk.createResult != DXFILE_OK) continue;
    // True when the lost tail is only spaces and newlines. Such a cut loses no object, so its
    // count may equal the total and the strict comparison below must not apply.
    bool onlySpaceCut = std::all_of(full.begin() + static_cast<std::ptrdiff_t>(cut), full.end(),
                                    [](std::uint8_t c) { return c == ' ' || c == '\n'; });
    if (walk.endResult == DXFILEERR_NOMOREOBJECTS) {
      EXPECT_FALSE(compressed) << "a compressed file cut at " << cut << " must not end cleanly";
      if (!onlySpaceCut) {
        EXPECT_LT(CountObjects(walk.objects), total) << "cut at " << cut;
      }
    } else {
      // The walk stops on the first code other than DXFILE_OK; this makes sure that it is a
      // failure and not some other success value.
      EXPECT_TRUE(win::FAILED(walk.endResult)) << "cut at " << cut;
    }
  }
}

TEST(RobustnessTruncation, TextCutAnywhere) { CheckEveryCut(Bytes(SampleText()), false); }
TEST(RobustnessTruncation, BinaryCutAnywhere) { CheckEveryCut(SampleBinary(false), false); }
TEST(RobustnessTruncation, Binary64CutAnywhere) { CheckEveryCut(SampleBinary(true), false); }
// With true, no cut may end cleanly, not even one that falls between two objects of the inflated
// data.
TEST(RobustnessTruncation, CompressedCutAnywhere) { CheckEveryCut(CompressMsZip(SampleBinary(false)), true); }

// Builds a single top-level frame with depth - 1 frames inside one another; depth 0 gives just the
// header.
std::string NestedFrames(int depth) {
  std::string text = "xof 0303txt 0032\n";
  for (int i = 0; i < depth; ++i) text += "Frame {\n";
  for (int i = 0; i < depth; ++i) text += "}\n";
  return text;
}

// The limit lies somewhere between 40 and 100000 levels. The deep frames form one top-level
// object, so its failure leaves no objects at all. The walk helper recurses per level too, and
// depends on the reader refusing such input.
TEST(RobustnessNesting, ModestNestingLoadsAndDeepNestingFails) {
  Walk modest = WalkText(NestedFrames(40));
  EXPECT_EQ(modest.endResult, DXFILEERR_NOMOREOBJECTS) << modest.detail;
  Walk deep = WalkText(NestedFrames(100000));
  EXPECT_EQ(deep.endResult, DXFILEERR_PARSEERROR);
  EXPECT_TRUE(deep.objects.empty());
}

TEST(RobustnessNesting, TemplatesNestedTooDeepAreRefused) {
  std::string text = "xof 0303txt 0032\ntemplate T0 { <00000000-0000-0000-0000-000000000001> DWORD v; }\n";
  // Each template embeds the one before it, so T199 would expand through 199 others. 10 + i % 90
  // stays between 10 and 99, which keeps the last GUID group at twelve digits: T1 ends in 11, T89
  // in 99, T90 in 10.
  for (int i = 1; i < 200; ++i)
    text += "template T" + std::to_string(i) + " { <00000000-0000-0000-0000-0000000000" + std::to_string(10 + i % 90) +
            "> T" + std::to_string(i - 1) + " inner; }\n";
  Walk walk = WalkText(text);
  EXPECT_EQ(walk.endResult, DXFILEERR_BADVALUE) << walk.detail;
}

// One damaged text and the code its walk must end with; the name only labels failures.
struct BadCase {
  const char* name;
  std::string text;
  HRESULT expected;
};

// The headers are intact, so each file opens and the damage shows up while reading. Each failure
// must also leave a detail text.
TEST(RobustnessBadData, EachDamageHasItsCode) {
  const std::string h = "xof 0303txt 0032\n";
  // A count far larger than the remaining data gives BADARRAYSIZE before any elements are read:
  // 4294967295 vertices of 12 bytes would overflow a 32-bit size. A plausible count that runs out
  // of values, 3 with one vertex given, gives PARSEERROR instead. Children are refused with
  // BADOBJECT both by a closed template and by a restricted one that does not list them.
  const BadCase cases[] = {
      {"vertex count beyond the data", h + "Mesh { 4294967295; 0;0;0;; 1; 3;0,0,0;; }", DXFILEERR_BADARRAYSIZE},
      {"face index count beyond the data", h + "Mesh { 1; 0;0;0;; 1; 100000;0,0,0;; }", DXFILEERR_BADARRAYSIZE},
      {"fewer vertices than counted", h + "Mesh { 3; 0;0;0;; }", DXFILEERR_PARSEERROR},
      {"unknown template", h + "Banana { 1; }", DXFILEERR_NOTEMPLATE},
      {"template using an unknown template", h + "template A { <00000000-0000-0000-0000-0000000000AA> Nope x; }",
       DXFILEERR_NOTEMPLATE},
      {"array sized by a later member", h + "template A { <00000000-0000-0000-0000-0000000000AA> array DWORD v[n]; DWORD n; }",
       DXFILEERR_BADARRAYSIZE},
      {"array sized by a float", h + "template A { <00000000-0000-0000-0000-0000000000AA> FLOAT n; array DWORD v[n]; }",
       DXFILEERR_BADARRAYSIZE},
      {"child of a closed template", h + "Vector { 1;2;3;; Frame { } }", DXFILEERR_BADOBJECT},
      {"child outside a restriction", h + "MeshMaterialList { 1; 1; 0;; Frame { } }", DXFILEERR_BADOBJECT},
      {"word where a number belongs", h + "Vector { 1; two; 3;; }", DXFILEERR_PARSEERROR},
      {"unterminated string", h + "TextureFilename { \"abc }", DXFILEERR_PARSEERROR},
      {"malformed GUID", h + "Frame <1234> { }", DXFILEERR_PARSEERROR},
      {"empty reference", h + "Frame { { } }", DXFILEERR_BADDATAREFERENCE},
      {"stray character", h + "Frame { } @", DXFILEERR_PARSEERROR},
      {"missing brace", h + "Frame f Frame g { }", DXFILEERR_PARSEERROR},
  };
  for (const BadCase& c : cases) {
    Walk walk = WalkText(c.text);
    EXPECT_EQ(walk.createResult, DXFILE_OK) << c.name;
    EXPECT_EQ(walk.endResult, c.expected) << c.name << ": " << walk.detail;
    EXPECT_FALSE(walk.detail.empty()) << c.name;
  }
}

TEST(RobustnessBadData, BinaryCountsBeyondTheDataFail) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto header = [] { return BinaryWriter(); };
  std::vector<Case> cases;
  {
    BinaryWriter w = header();
    w.Open("Mesh").Token(Tok::IntegerList);
    // A little-endian count of 0x7FFFFFFF followed by a single value, appended as raw bytes behind
    // the list token. At four bytes per value the list would claim about 8 GB.
    const std::uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    std::vector<std::uint8_t> bytes = w.Bytes();
    bytes.insert(bytes.end(), huge, huge + sizeof huge);
    cases.push_back({"list count beyond the file", bytes});
  }
  {
    BinaryWriter w = header();
    std::vector<std::uint8_t> bytes = w.Name("Frame").Bytes();
    // The length still says 5 while only "Fra" is left.
    bytes.resize(bytes.size() - 2);  // the name's length says more than is there
    cases.push_back({"name beyond the file", bytes});
  }
  {
    BinaryWriter w = header();
    // Here the list itself is well formed, with one value; it is the vertex count in that value
    // that has no data behind it.
    const std::uint32_t counts[] = {1000000};
    cases.push_back({"vertex count beyond the data", w.Open("Mesh").Integers(counts).Token(Tok::CBrace).Bytes()});
  }
  {
    BinaryWriter w = header();
    const std::uint32_t values[] = {1, 2, 3, 4};
    cases.push_back({"more values than members", w.Open("Boolean").Integers(values).Token(Tok::CBrace).Bytes()});
  }
  {
    BinaryWriter w = header();
    cases.push_back({"unknown token", w.Token(static_cast<Tok>(999)).Bytes()});
  }
  for (const Case& c : cases) {
    Walk walk = WalkBytes(c.bytes);
    EXPECT_EQ(walk.createResult, DXFILE_OK) << c.name;
    // FAILED alone would also accept a clean end, so NOMOREOBJECTS is excluded. The exact code is
    // left open here, unlike in the text cases.
    EXPECT_TRUE(win::FAILED(walk.endResult) && walk.endResult != DXFILEERR_NOMOREOBJECTS) << c.name;
  }
}

TEST(RobustnessCompressed, ImpossibleDeclaredSizesAreRefusedAtOpen) {
  std::vector<std::uint8_t> file = CompressMsZip(SampleBinary(false));
  for (std::uint32_t declared : {0u, 15u, 0xFFFFFFFFu, 200u * 1024 * 1024}) {
    std::vector<std::uint8_t> bad = file;
    // Bytes 16 to 19, right after the header, hold the inflated size in little-endian order: 15 is
    // written as 0F 00 00 00, and 200 MB as 00 00 80 0C. The compressed data stays valid, so the
    // declared size alone must cause the refusal.
    for (int i = 0; i < 4; ++i) bad[16 + i] = static_cast<std::uint8_t>(declared >> (8 * i));
    EXPECT_EQ(WalkBytes(bad).createResult, DXFILEERR_BADFILE) << declared;
  }
}

// A flipped byte in the deflate data either breaks inflation (a failure code) or, rarely,
// inflates to other bytes that still parse; each outcome is one of the reader's codes.
TEST(RobustnessCompressed, CorruptBlocksEndWithAReaderCode) {
  std::vector<std::uint8_t> file = CompressMsZip(SampleBinary(false));
  int failures = 0;
  // Starting at 24 leaves the header, the size field and the four bytes after it intact, which is
  // why each damaged file must still open. Each round damages a fresh copy, so errors do not add
  // up.
  for (std::size_t at = 24; at < file.size(); ++at) {
    std::vector<std::uint8_t> bad = file;
    // XOR with a nonzero constant changes the byte whatever its value was.
    bad[at] ^= 0x5A;
    Walk walk = WalkBytes(bad);
    ASSERT_EQ(walk.createResult, DXFILE_OK) << at;
    EXPECT_NE(ResultName(walk.endResult), nullptr) << at;
    if (walk.endResult != DXFILEERR_NOMOREOBJECTS) ++failures;
  }
  // Guards against a loop that never damaged anything that matters: at least one position has to
  // fail.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace xfile::testing
