// The demo's fixed texts: the farewell scroller, the bitmap font's advance widths, the credits'
// handles and the songs' titles.
#pragma once

#include <array>
#include <string_view>

namespace demo {

inline constexpr int kScrollLineCount = 119;
extern const std::array<std::string_view, kScrollLineCount> ScrollText;

// Advance width in pixels of every character code the font strip knows (0-199).
inline constexpr int kGlyphWidthCount = 200;
extern const std::array<int, kGlyphWidthCount> GlyphWidths;

// Sum of the advance widths of text; codes without an entry count as 0.
int TextWidth(std::string_view text);

inline constexpr std::string_view kCoderHandle = "Grimwald";
inline constexpr std::string_view kArtistHandle = "Lanthorn";
inline constexpr std::array<std::string_view, 3> kMusicianHandles = {"Morrow", "Nightjar", "Pip"};
// "Morrow, Nightjar & Pip": the credits' music line.
inline constexpr std::string_view kMusiciansLine = "Morrow, Nightjar & Pip";

// Display title of song 0-2: the song's name in double quotes, " by ", the musician's handle
// (the same titles the generator writes into the modules).
std::string_view SongTitle(int song);

}  // namespace demo
