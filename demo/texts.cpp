// The demo's fixed texts. The scroll lines stay within 41 characters and 465 pixels of the font,
// so that every line fits the frame's window when centred.
#include "demo/texts.h"

namespace demo {

// Holds the scroll lines, the pixel width of each character code and the song titles, and answers
// lookups on the last two. MakeGlyphWidths fills GlyphWidths, which TextWidth adds up, so a change
// to the font's glyphs needs matching widths here or measured text no longer agrees with what is
// drawn. The list below must not exceed kScrollLineCount entries, or it does not compile; with
// fewer, the array ends in empty lines.
const std::array<std::string_view, kScrollLineCount> ScrollText = {
    "NORVISK",
    "proudly presents",
    "its very last production",
    "ZAZODI",
    "",
    "after eleven years of nights",
    "spent in front of glowing screens",
    "we have decided to close the gates",
    "of our little graveyard for good",
    "",
    "this is not a sad song",
    "it is a candle left in the window",
    "for everyone who walked with us",
    "through parties, deadlines and",
    "far too much cold coffee",
    "",
    "the members who made norvisk",
    "over all these years were",
    "grimwald, lanthorn, morrow",
    "nightjar, pip, copperhead",
    "old man fenwick, little ada",
    "and the mysterious mister ninepins",
    "who never once showed his face",
    "",
    "",
    "we started with a borrowed machine",
    "a broken joystick and a dream",
    "to make the screen do things",
    "nobody told us it could do",
    "we learned assembler from photocopies",
    "we learned pixel art from mistakes",
    "and we learned music by ear",
    "at three in the morning",
    "",
    "",
    "every production was a small miracle",
    "held together with string and hope",
    "some of them won, most of them did not",
    "and all of them were worth it",
    "",
    "we remember the first party hall",
    "the smell of hot dust and pizza",
    "the roar when the big screen",
    "finally showed our name",
    "and the long quiet train ride home",
    "with a floppy disk in every pocket",
    "",
    "but the years move on",
    "jobs and families call us home",
    "and the old disks are gathering dust",
    "so we lay the group to rest here",
    "among the stones and the fog",
    "where every demo eventually sleeps",
    "",
    "",
    "",
    "code and 3d by grimwald",
    "layout and graphics by lanthorn",
    "music by morrow, nightjar and pip",
    "",
    "press the buttons on the frame",
    "to read our last info file",
    "to change the song",
    "or to see the credits one more time",
    "",
    "no effect in here is new",
    "no trick in here is clever",
    "it is simply our way",
    "of saying thank you",
    "and goodbye",
    "",
    "",
    "greetings fly out to",
    "the fine people of",
    "halcyon, ferrite, nocturne",
    "quasar lodge, the blue static",
    "kilowatt, ember, polyphase",
    "mirrorball, driftwood, sable",
    "the tape crew, sixteen colours",
    "and every scener we ever met",
    "at a party hall floor at dawn",
    "",
    "",
    "a special thank you goes to",
    "our families for their patience",
    "to the organisers of every party",
    "who kept the lights and the power on",
    "and to you, for watching this",
    "instead of something sensible",
    "",
    "to the younger groups out there",
    "keep the scene alive",
    "write your own routines",
    "draw your own pictures",
    "compose your own tunes",
    "steal nothing but inspiration",
    "and always finish what you start",
    "even if it is only a small intro",
    "",
    "",
    "if you ever find an old disk",
    "with our name scribbled on it",
    "put it in the drive one last time",
    "and let the music play",
    "",
    "the stones will keep our names",
    "the fog will keep our secrets",
    "and the screen will keep shining",
    "long after we are gone",
    "",
    "",
    "",
    "good night and farewell",
    "from all of us at norvisk",
    "1989 - 2000",
    "",
    "",
    "",
    "the text restarts now...",
};

namespace {

constexpr std::array<int, kGlyphWidthCount> MakeGlyphWidths() {
  // Entry 0 belongs to code 32, the space, so a character's width sits at its code minus 32: 'A'
  // is 65, entry 33, 18 pixels.
  constexpr int printable[96] = {
      10, 8,  10, 16, 14, 14, 14, 6,  8,  8,  12, 14, 6,  8,  6,  16,  // 32-47
      12, 12, 12, 12, 12, 12, 12, 12, 13, 13, 8,  8,  12, 12, 12, 8,   // 48-63
      20, 18, 22, 18, 22, 18, 16, 21, 21, 16, 16, 20, 16, 24, 23, 22,  // 64-79
      22, 22, 21, 21, 20, 22, 20, 26, 16, 20, 16, 14, 14, 14, 15, 15,  // 80-95
      10, 12, 12, 10, 12, 10, 9,  12, 12, 8,  8,  12, 8,  19, 13, 12,  // 96-111
      12, 12, 10, 12, 9,  12, 12, 19, 12, 12, 9,  14, 14, 14, 18, 16,  // 112-127
  };
  std::array<int, kGlyphWidthCount> widths {};
  // Control codes below 32 count 1 pixel and codes from 128 up a flat 16; only the range between
  // reads the table, which keeps the index within 0 to 95.
  for (int c = 0; c < kGlyphWidthCount; ++c) widths[c] = c < 32 ? 1 : c < 128 ? printable[c - 32] : 16;
  return widths;
}

// The order must match the resource and file names in demo/temp_files.cpp, because one song index
// picks from all three lists.
constexpr std::array<std::string_view, 3> kSongTitles = {
    "\"Ashfall\" by Morrow",
    "\"Gloam\" by Nightjar",
    "\"Tin Heart\" by Pip",
};

}  // namespace

// The initializer is a constant expression, so the table is filled before any dynamic
// initialization runs, and static objects elsewhere can already measure text.
const std::array<int, kGlyphWidthCount> GlyphWidths = MakeGlyphWidths();

// Sums the widths without any extra spacing: "fog" gives 9 + 12 + 12 = 33, and an empty text gives
// 0.
int TextWidth(std::string_view text) {
  int total = 0;
  for (const char ch : text) {
    // Where char is signed, a byte from 128 up is negative and would index before the table; the
    // cast turns -23 into 233. Codes beyond the table add nothing.
    const auto code = static_cast<unsigned char>(ch);
    if (code < kGlyphWidthCount) total += GlyphWidths[code];
  }
  return total;
}

// Accepts 0 to 2; at() throws std::out_of_range for anything else, including a negative index,
// which converts to a huge unsigned one. SongTable therefore supplies the text of its fourth
// entry, "no music", itself.
std::string_view SongTitle(int song) { return kSongTitles.at(song); }

}  // namespace demo
