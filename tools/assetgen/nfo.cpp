// NFO: the release's text file in code page 437: a block-letter logo, boxed sections of prose,
// the members, a chronicle of releases and parties, the greetings, and a little graveyard in shade
// characters. Exactly 1316 lines ending in CR LF, none longer than 83 characters.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/nfo_layout.h"
#include "tools/assetgen/nfo_text.h"

namespace assetgen {
namespace {

// Builds the text as a list of lines and then turns it into bytes. MakeNfoText hands one Lines
// vector from section to section, and each section appends to its end, so the order of the calls
// is the order of the text. Longer prose is wrapped first and then framed by Box, which throws on
// a line that does not fit. The closing part goes into a list of its own so that its height is
// known, and Fog then fills the rows between it and the rest up to kLineCount.
constexpr int kLineCount = 1316;
using namespace nfo;

// The logo's letters on a 7 x 7 grid.
const char* const* LogoLetter(char c) {
  // BlockWord reads a full square of seven rows by seven columns, so each string keeps its
  // trailing spaces.
  static const char* const n[] = {"##   ##", "###  ##", "#### ##", "## ####", "##  ###", "##   ##", "##   ##"};
  static const char* const o[] = {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "};
  static const char* const r[] = {"###### ", "##   ##", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##"};
  static const char* const v[] = {"##   ##", "##   ##", "##   ##", "##   ##", " ## ## ", "  ###  ", "   #   "};
  static const char* const i[] = {" ##### ", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  ", " ##### "};
  static const char* const s[] = {" ######", "##     ", "##     ", " ##### ", "     ##", "     ##", "###### "};
  static const char* const k[] = {"##   ##", "##  ## ", "## ##  ", "####   ", "## ##  ", "##  ## ", "##   ##"};
  static const char* const z[] = {"#######", "    ## ", "   ##  ", "  ##   ", " ##    ", "##     ", "#######"};
  static const char* const a[] = {"  ###  ", " ## ## ", "##   ##", "##   ##", "#######", "##   ##", "##   ##"};
  static const char* const d[] = {"###### ", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "###### "};
  switch (c) {
    case 'N': return n;
    case 'O': return o;
    case 'R': return r;
    case 'V': return v;
    case 'I': return i;
    case 'S': return s;
    case 'Z': return z;
    case 'A': return a;
    case 'D': return d;
    // K has no case of its own and is drawn from here, as is a character without a shape. A new
    // word needs a case for each new letter.
    default: return k;
  }
}

// Solid blocks fading to dark shade towards the bottom, with a light-shade shadow down and right.
void BlockWord(Lines& doc, const std::string& word) {
  // Nine columns per letter leave two between neighbours, and two spare ones at the right take the
  // shadow: NORVISK needs 7 * 9 + 2 = 65. The ninth row gets neither letter nor shadow and becomes
  // an empty line.
  std::vector<std::string> grid(9, std::string(word.size() * 9 + 2, ' '));
  for (std::size_t l = 0; l < word.size(); ++l)
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 7; ++col)
        if (LogoLetter(word[l])[row][col] == '#') grid[row][l * 9 + col] = row < 4 ? kFull : row < 6 ? kDark : kMedium;
  // Works from the bottom up, so the row above still holds only letter cells when it is read and a
  // shadow never casts another shadow.
  for (int row = 8; row > 0; --row)
    for (std::size_t col = 1; col < grid[row].size(); ++col)
      if (grid[row][col] == ' ' && row - 1 < 7 && grid[row - 1][col - 1] != ' ' && grid[row - 1][col - 1] != kLight)
        grid[row][col] = kLight;
  // NORVISK gets (72 - 63) / 2 = 4 spaces. Eight letters is the limit: with nine the count turns
  // negative, which cannot be a string length.
  const std::string margin((kBoxWidth - static_cast<int>(word.size()) * 9) / 2, ' ');
  for (const std::string& row : grid) {
    std::string line = margin + row;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    doc.push_back(line);
  }
}

void Logo(Lines& doc) {
  // The top rule fills the lower half of its cells and the bottom rule the upper half, so both lie
  // towards the logo.
  std::string ruleTop(kBoxWidth, kLower), ruleBottom(kBoxWidth, kUpper);
  doc.push_back(ruleTop);
  Gap(doc);
  BlockWord(doc, "NORVISK");
  Gap(doc);
  doc.push_back(Centred("p r e s e n t s   i t s   l a s t   r e l e a s e", kBoxWidth));
  Gap(doc);
  doc.push_back(Centred(std::string(3, kDot) + "  Z A Z O D I  " + std::string(3, kDot), kBoxWidth));
  Gap(doc);
  doc.push_back(ruleBottom);
}

void ReleaseInfo(Lines& doc) {
  // These lines are not wrapped, so each must fit the 66 columns inside the box as it stands. The
  // last sentence takes 65.
  Box(doc, "RELEASE INFORMATION",
      {"", "Group ............ NORVISK", "Title ............ Zazodi", "Type ............. farewell demo",
       "Released ......... in the winter of the year 2000",
       "Platform ......... PC, 3D card, graphics interface 7 or newer",
       "Window ........... 596 x 692, shaped like its painted frame",
       "Music ............ three modules: one XM and two MODs",
       "Code ............. Grimwald", "Graphics ......... Lanthorn", "Music ............ Morrow, Nightjar & Pip",
       "", "This is the last production of the group. There will be no other."});
}

void Prose(Lines& doc) {
  for (const Section& section : ProseSections()) {
    Lines body = {""};
    for (std::string_view paragraph : section.paragraphs) {
      for (const std::string& line : Wrap(paragraph, kTextWidth)) body.push_back(line);
      body.push_back("");
    }
    Gap(doc, 2);
    Box(doc, std::string(section.title), body);
  }
}

void MemberRoll(Lines& doc) {
  Lines body = {""};
  for (const Member& m : Members()) {
    std::string head = std::string(1, kBullet) + " " + std::string(m.handle);
    // Roles start at column 24: "Pip" with its bullet takes 5 characters and gets 19 spaces. The
    // subtraction is unsigned, so a head must not exceed 24.
    head += std::string(std::max<std::size_t>(2, 24 - head.size()), ' ') + std::string(m.role);
    // Pushes the years to the right edge. Old Man Fenwick's row is exactly full: 53 + 2 + 11 = 66,
    // so one more letter in his role would make Box throw.
    head += std::string(std::max<std::size_t>(2, kTextWidth - head.size() - m.years.size()), ' ') + std::string(m.years);
    body.push_back(head);
    for (const std::string& line : Wrap(m.words, kTextWidth - 4)) body.push_back("    " + line);
    body.push_back("");
  }
  Gap(doc, 2);
  Box(doc, "THE MEMBERS", body);
}

void Greetings(Lines& doc) {
  const auto& names = GroupNames();
  Lines body = {"", "Our greetings, in no order at all, go to:", ""};
  constexpr int kColumns = 3, kColumnWidth = kTextWidth / kColumns;
  for (std::size_t i = 0; i < names.size(); i += kColumns) {
    std::string line;
    // The last row may be short: 71 names make 23 full rows and one of two.
    for (std::size_t c = i; c < std::min(names.size(), i + kColumns); ++c) {
      std::string cell = std::string(1, kDot) + " " + std::string(names[c]);
      // A cell must not exceed 22 characters, because the unsigned padding would wrap round. The
      // longest name has 16, plus dot and space.
      line += cell + std::string(kColumnWidth - cell.size(), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    body.push_back(line);
  }
  body.push_back("");
  body.push_back("and to every group we forgot: you know who you are. Sorry!");
  body.push_back("");
  Gap(doc, 2);
  Box(doc, "GREETINGS", body);
}

// Rows of little tombstones in shade characters, one per member, sinking into the fog.
void Churchyard(Lines& doc) {
  Gap(doc, 2);
  const auto& members = Members();
  std::string tops, sides, names, bases;
  // Only the first five members get a stone. Each stone is 13 columns wide, so five take 65 of the
  // 72, and a sixth would be cut by the substr below.
  for (std::size_t i = 0; i < 5 && i < members.size(); ++i) {
    tops += "  " + std::string(1, kLower) + std::string(7, kFull) + kLower + "  ";
    sides += "  " + std::string(1, kFull) + " R.I.P " + kFull + "  ";
    std::string name(members[i].handle.substr(0, 7));
    // Names are cut to seven characters and centred, with an odd space going to the right: "Pip"
    // gets two on each side, "Morrow" none and one.
    name = std::string((7 - name.size()) / 2, ' ') + name;
    name += std::string(7 - name.size(), ' ');
    names += "  " + std::string(1, kFull) + name + kFull + "  ";
    bases += " " + std::string(11, kDark) + " ";
  }
  for (const std::string* row : {&tops, &sides, &names, &sides, &bases}) doc.push_back(row->substr(0, kBoxWidth));
  for (int fog = 0; fog < 3; ++fog) doc.push_back(std::string(kBoxWidth, fog == 0 ? kMedium : kLight));
}

void Closing(Lines& doc) {
  Gap(doc, 2);
  BlockWord(doc, "ZAZODI");
  Gap(doc, 2);
  doc.push_back(Centred("the stones will keep our names", kBoxWidth));
  doc.push_back(Centred("the fog will keep our secrets", kBoxWidth));
  Gap(doc);
  doc.push_back(Centred("NORVISK 1989 - 2000", kBoxWidth));
  Gap(doc);
  doc.push_back(std::string(kBoxWidth, kUpper));
}

// Fills the document to its fixed length with a field of drifting fog before the closing lines.
void Fog(Lines& doc, int count) {
  for (int row = 0; row < count; ++row) {
    std::string line;
    for (int col = 0; col < kBoxWidth; ++col) {
      // The subtracted term grows over 40 rows and then drops back to zero, so the fog thins and
      // returns in bands. At row 20 it is 0.125, and light shade then needs noise above 0.675
      // instead of 0.55.
      const float v = ValueNoise(col * 0.15f, row * 0.4f, 77) - 0.25f * (row % 40) / 40.f;
      line += v > 0.72f ? kMedium : v > 0.55f ? kLight : ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    doc.push_back(line);
  }
}

}  // namespace

Bytes MakeNfoText() {
  Lines doc;
  Logo(doc);
  Gap(doc);
  ReleaseInfo(doc);
  Prose(doc);
  MemberRoll(doc);
  Chronicle(doc);
  Catalogue(doc);
  PartyReports(doc);
  Greetings(doc);
  PersonalGreetings(doc);
  Churchyard(doc);
  Lines closing;
  Closing(closing);
  // Zero is allowed and gives no fog at all. Text added to a section above is paid for here, row
  // by row, until the count turns negative.
  const int fog = kLineCount - static_cast<int>(doc.size() + closing.size());
  if (fog < 0) throw std::logic_error("NFO text is longer than its fixed line count");
  Fog(doc, fog);
  doc.insert(doc.end(), closing.begin(), closing.end());
  Bytes out;
  for (const std::string& line : doc) {
    out.insert(out.end(), line.begin(), line.end());
    // The last line gets its line end too, so the number of CR LF pairs equals the number of
    // lines.
    out.push_back('\r'), out.push_back('\n');
  }
  return out;
}

}  // namespace assetgen
