// Layout helpers of the NFO: word wrapping, boxes in double lines and gaps, on lines of code page
// 437 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assetgen::nfo {

using Lines = std::vector<std::string>;

inline constexpr int kBoxWidth = 72, kTextWidth = kBoxWidth - 6;
inline constexpr char kFull = '\xDB', kUpper = '\xDF', kLower = '\xDC', kLight = '\xB0', kMedium = '\xB1',
                      kDark = '\xB2', kDouble = '\xCD', kWall = '\xBA', kTopLeft = '\xC9', kTopRight = '\xBB',
                      kBottomLeft = '\xC8', kBottomRight = '\xBC', kBullet = '\xFE', kDot = '\xFA';

std::string Centred(const std::string& text, int width);
Lines Wrap(std::string_view text, int width);
// Appends the wrapped paragraph and one empty line to body.
void AddParagraph(Lines& body, std::string_view text, int indent = 0);
// A double-lined box with the title set into its top edge; throws on a line wider than the box.
void Box(Lines& doc, const std::string& title, const Lines& body);
void Gap(Lines& doc, int count = 1);

// The chronicle of the years, the release catalogue, the party reports and the members' own
// greetings: long sections composed from the name lists of nfo_text.h.
void Chronicle(Lines& doc);
void PartyReports(Lines& doc);
void Catalogue(Lines& doc);
void PersonalGreetings(Lines& doc);

}  // namespace assetgen::nfo
